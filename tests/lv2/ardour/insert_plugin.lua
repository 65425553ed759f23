-- usage: ardour7-lua insert_plugin.lua SESSION_DIR NAME PLUGIN_URI [SYMBOL_INDEX=VALUE ...]
-- Loads the session, inserts the LV2 plug-in on "Voice", gives it a
-- sidechain input and feeds the "Carrier" track into it (and nowhere else),
-- sends "Voice" to the master bus, sets control parameters by index (the
-- plug-in's control ports in order) to port values, saves and closes.
-- Prints, for the caller to check:
--   PLUGIN <name> <inputs> <outputs>  the plug-in as Ardour instantiated it
--   SIDECHAIN <ports> <connected>    the sidechain's audio ports; whether Carrier feeds it
--   CARRIER_TO_MASTER <0|1>          whether Carrier still reaches the master bus
--   VOICE_TO_MASTER <c>              each Voice output connected to the master's input c
--   PARAMS <count>                   control inputs Ardour sees
--   PARAM <index> <label>            each one's name as Ardour lists it
--   SET <index> <asked> <read>       a parameter set, and what Ardour reads back
--   RANGE <start> <end>              the session range in samples
local dir, name, uri = arg[1], arg[2], arg[3]
assert(dir and name and uri, "usage: insert_plugin.lua SESSION_DIR NAME PLUGIN_URI [INDEX=VALUE ...]")

assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(load_session(dir, name), "could not load the session")

local voice = Session:route_by_name("Voice")
local carrier = Session:route_by_name("Carrier")
assert(not voice:isnil() and not carrier:isnil(), "the tracks are missing")

local proc = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not proc:isnil(), "Ardour does not know the plug-in " .. uri)
assert(voice:add_processor_by_index(proc, 0, nil, true) == 0, "could not insert the plug-in")
assert(voice:add_sidechain(proc), "could not add a sidechain")
local insert = proc:to_insert()
local plug = insert:plugin(0)
print("PLUGIN " .. plug:name() .. " " .. insert:natural_input_streams():n_audio() .. " " ..
      insert:natural_output_streams():n_audio())

-- The carrier goes to the sidechain only.
local sidechain = insert:sidechain_input()
local out = carrier:output():audio(0)
out:disconnect_all()
assert(out:connect(sidechain:audio(0):name()) == 0, "could not connect the carrier to the sidechain")
print("SIDECHAIN " .. sidechain:n_ports():n_audio() .. " " ..
      (out:connected_to(sidechain:audio(0):name()) and 1 or 0))
local master = Session:master_out():input()
local toMaster = 0
for c = 0, 1 do
  if out:connected_to(master:audio(c):name()) then toMaster = 1 end
end
print("CARRIER_TO_MASTER " .. toMaster)
for c = 0, 1 do
  local port = voice:output():audio(c)
  local other = master:audio(c):name()
  if not port:connected_to(other) then
    assert(port:connect(other) == 0, "could not connect " .. port:name() .. " to " .. other)
  end
  if port:connected_to(other) then print("VOICE_TO_MASTER " .. c) end
end

-- Ardour counts the plug-in's parameters over all its ports; the controls
-- are numbered among themselves, as set_processor_param numbers them.
local count = 0
local labels = {}
for i = 0, plug:parameter_count() - 1 do
  if plug:parameter_is_input(i) and plug:parameter_is_control(i) then
    labels[count] = plug:parameter_label(i)
    count = count + 1
  end
end
print("PARAMS " .. count)
for i = 0, count - 1 do
  print("PARAM " .. i .. " " .. labels[i])
end
for n = 4, #arg do
  local index, value = string.match(arg[n], "^(%d+)=(-?[%d%.]+)$")
  assert(index, "bad setting " .. arg[n])
  index = tonumber(index)
  value = tonumber(value)
  assert(ARDOUR.LuaAPI.set_processor_param(proc, index, value), "could not set parameter " .. index)
  print(string.format("SET %d %.9g %.9g", index, value, ARDOUR.LuaAPI.get_processor_param(proc, index, true)))
end

local range = Session:locations():session_range_location()
print("RANGE " .. range:start():samples() .. " " .. range:_end():samples())
Session:save_state("", false, false, false, false, false)
close_session()
