-- usage: ardour7-lua create_session.lua SESSION_DIR NAME RATE
-- A session at RATE Hz on the Dummy backend with two mono tracks: "Voice"
-- (one input, two outputs, for the vocoder's stereo out) and "Carrier" (one
-- input, one output, which will feed the vocoder's sidechain); saved, closed.
local dir, name, rate = arg[1], arg[2], tonumber(arg[3] or "")
assert(dir and name and rate, "usage: create_session.lua SESSION_DIR NAME RATE")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(create_session(dir, name, rate), "could not create the session")
assert(Session:nominal_sample_rate() == rate, "the session runs at " .. Session:nominal_sample_rate())
for _, t in ipairs({{"Voice", 2}, {"Carrier", 1}}) do
  local tracks = Session:new_audio_track(1, t[2], nil, 1, t[1],
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  assert(tracks:size() == 1, "could not add the track " .. t[1])
end
Session:save_state("", false, false, false, false, false)
close_session()
