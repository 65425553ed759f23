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
local tr = tracks:front()
print("TRACK " .. tr:name() .. " inputs " .. tr:n_inputs():n_audio())

-- Ardour connects a new track to the master bus from a thread of its own,
-- which may not have run by the time the session is saved: connect the
-- track's outputs here.
local master = Session:master_out():input()
for c = 0, 1 do
  local port = tr:output():audio(c)
  local other = master:audio(c):name()
  if not port:connected_to(other) then
    assert(port:connect(other) == 0, "could not connect " .. port:name() .. " to " .. other)
  end
end

Session:save_state("", false, false, false, false, false)
close_session()
