-- usage: ardour7-lua create_session.lua SESSION_DIR NAME TRACK
-- Creates a 44100 Hz session on the Dummy backend with one stereo audio
-- track, saves it and closes it.
local dir, name, track = arg[1], arg[2], arg[3]
assert(dir and name and track, "usage: create_session.lua SESSION_DIR NAME TRACK")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(create_session(dir, name, 44100), "could not create the session")

local tracks = Session:new_audio_track(2, 2, nil, 1, track,
  ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
assert(tracks:size() == 1, "could not add the track")
print("TRACK " .. tracks:front():name() .. " inputs " .. tracks:front():n_inputs():n_audio())

Session:save_state("", false, false, false, false, false)
close_session()
