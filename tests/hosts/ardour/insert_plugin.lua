-- usage: ardour7-lua insert_plugin.lua SESSION_DIR NAME TRACK MODULE_PATH [INDEX=VALUE ...]
-- Loads the session, inserts the VST 2 module found at MODULE_PATH on TRACK,
-- sets the given parameters (host values 0..1) through Ardour's own control
-- interface and saves.
-- Prints lines for the test script to check:
--   REGION <position> <frames> the region found on the track's playlist
--   CONNECTED <channel>        the track's output channel feeds the master bus
--   PLUGIN <name> <unique id>  the plug-in Ardour's plug-in manager found
--   PARAMS <count>             parameters Ardour sees
--   PARAM <index> <name>       each parameter's name as Ardour lists it
--   SET <index> <asked> <read> a parameter set, and what the plug-in reads back
--   RANGE <start> <end>        the session range in samples
local dir, name, track, module = arg[1], arg[2], arg[3], arg[4]
assert(dir and name and track and module,
  "usage: insert_plugin.lua SESSION_DIR NAME TRACK MODULE_PATH [INDEX=VALUE ...]")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(load_session(dir, name), "could not load the session")

local route = Session:route_by_name(track)
assert(not route:isnil(), "no track " .. track)
local tr = route:to_track()
local regions = tr:playlist():region_list()
assert(regions:size() == 1, "expected one region on the track, found " .. regions:size())
local region = nil
for r in regions:iter() do region = r end
local frames = region:length():samples()
print("REGION " .. region:position():samples() .. " " .. frames)
local master = Session:master_out():input()
for c = 0, 1 do
  if tr:output():audio(c):connected_to(master:audio(c):name()) then print("CONNECTED " .. c) end
end

-- Find the module by its path among the VST 2 plug-ins Ardour knows from its
-- scanner's cache; a name lookup could pick another plug-in of the same name.
local info = nil
for pi in ARDOUR.LuaAPI.list_plugins():iter() do
  if pi.type == ARDOUR.PluginType.LXVST and pi.path == module then info = pi end
end
assert(info, "Ardour does not know the module " .. module .. " (not scanned?)")
print("PLUGIN " .. info.name .. " " .. info.unique_id)

local proc = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, ARDOUR.PluginType.LXVST, "")
assert(not proc:isnil(), "could not instantiate the plug-in")
assert(tr:add_processor_by_index(proc, 0, nil, true) == 0, "could not insert the plug-in")

local plug = proc:to_insert():plugin(0)
local count = plug:parameter_count()
print("PARAMS " .. count)
for i = 0, count - 1 do
  print("PARAM " .. i .. " " .. plug:parameter_label(i))
end

for n = 5, #arg do
  local index, value = string.match(arg[n], "^(%d+)=([%d%.]+)$")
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
