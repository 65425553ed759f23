-- usage: ardour7-lua create_session.lua SESSION_DIR NAME TRACK [RATE]
-- Creates a session at RATE Hz (default 44100) on the Dummy backend with one
-- stereo audio track, saves it and closes it.
local dir, name, track = arg[1], arg[2], arg[3]
local rate = tonumber(arg[4] or "44100")
assert(dir and name and track and rate, "usage: create_session.lua SESSION_DIR NAME TRACK [RATE]")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(create_session(dir, name, rate), "could not create the session")
assert(Session:nominal_sample_rate() == rate, "the session runs at " .. Session:nominal_sample_rate())

local tracks = Session:new_audio_track(2, 2, nil, 1, track,
  ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
assert(tracks:size() == 1, "could not add the track")
print("TRACK " .. tracks:front():name() .. " inputs " .. tracks:front():n_inputs():n_audio())

Session:save_state("", false, false, false, false, false)
close_session()
