-- usage: ardour7-lua insert_vst3.lua SESSION_DIR NAME TRACK BUNDLE_PATH [INDEX=VALUE ...]
-- Loads the session, inserts the VST 3 plug-in of the bundle at BUNDLE_PATH on
-- TRACK, feeds the track's first channel to its main input (the modulator)
-- and its second to its auxiliary input (the carrier), sets the given
-- parameters (normalised values 0..1) through Ardour's own control interface
-- and saves.
-- Prints lines for the test script to check:
--   REGION <position> <frames> the region found on the track's playlist
--   CONNECTED <channel>        the track's output channel feeds the master bus
--   PLUGIN <name>              the plug-in Ardour's plug-in manager found
--   PINS <inputs> <outputs>    the plug-in's input and output pins
--   MAP <pin> <channel>        a plug-in input pin and the track channel it reads
--   PARAMS <count>             parameters Ardour sees
--   PARAM <index> <name>       each parameter's name as Ardour lists it
--   SET <index> <asked> <read> a parameter set, and what the plug-in reads back
--   RANGE <start> <end>        the session range in samples
local dir, name, track, bundle = arg[1], arg[2], arg[3], arg[4]
assert(dir and name and track and bundle,
  "usage: insert_vst3.lua SESSION_DIR NAME TRACK BUNDLE_PATH [INDEX=VALUE ...]")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(load_session(dir, name), "could not load the session")

local route = Session:route_by_name(track)
assert(not route:isnil(), "no track " .. track)
local tr = route:to_track()
local regions = tr:playlist():region_list()
assert(regions:size() == 1, "expected one region on the track, found " .. regions:size())
local region = nil
for r in regions:iter() do region = r end
print("REGION " .. region:position():samples() .. " " .. region:length():samples())
local master = Session:master_out():input()
for c = 0, 1 do
  if tr:output():audio(c):connected_to(master:audio(c):name()) then print("CONNECTED " .. c) end
end

-- The plug-in by its bundle among the VST 3 plug-ins Ardour knows from its
-- scanner's cache.
local info = nil
for pi in ARDOUR.LuaAPI.list_plugins():iter() do
  if pi.type == ARDOUR.PluginType.VST3 and string.find(pi.path, bundle, 1, true) == 1 then info = pi end
end
assert(info, "Ardour does not know the bundle " .. bundle .. " (not scanned?)")
print("PLUGIN " .. info.name)

local proc = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, ARDOUR.PluginType.VST3, "")
assert(not proc:isnil(), "could not instantiate the plug-in")
assert(tr:add_processor_by_index(proc, 0, nil, true) == 0, "could not insert the plug-in")

-- One instance; its modulator pin reads the track's channel 0 and its
-- carrier pin (the auxiliary bus) channel 1.
local insert = proc:to_insert()
local audio = ARDOUR.DataType("Audio")
local pins_in = insert:natural_input_streams():n_audio()
local pins_out = insert:natural_output_streams():n_audio()
print("PINS " .. pins_in .. " " .. pins_out)
local cm = ARDOUR.ChanMapping()
cm:set(audio, 0, 0)
cm:set(audio, 1, 1)
insert:set_input_map(0, cm)
local om = ARDOUR.ChanMapping()
om:set(audio, 0, 0)
om:set(audio, 1, 1)
insert:set_output_map(0, om)
local im = insert:input_map(0)
for pin = 0, pins_in - 1 do
  local ch = im:get(audio, pin)
  print("MAP " .. pin .. " " .. tostring(ch))
end

local plug = insert:plugin(0)
local count = plug:parameter_count()
print("PARAMS " .. count)
for i = 0, count - 1 do
  print("PARAM " .. i .. " " .. plug:parameter_label(i))
end

for n = 5, #arg do
  local index, value = string.match(arg[n], "^(%d+)=(-?[%d%.]+)$")
  assert(index, "bad setting " .. arg[n])
  index = tonumber(index)
  value = tonumber(value)
  assert(ARDOUR.LuaAPI.set_processor_param(proc, index, value), "could not set parameter " .. index)
  local read = ARDOUR.LuaAPI.get_processor_param(proc, index, true)
  print(string.format("SET %d %.9g %.9g", index, value, read))
end

local range = Session:locations():session_range_location()
print("RANGE " .. range:start():samples() .. " " .. range:_end():samples())

Session:save_state("", false, false, false, false, false)
close_session()
