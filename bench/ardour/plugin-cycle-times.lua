-- Run by run-ardour-session.sh in ardour7-lua: one session, three tracks fed the same noise,
-- then each plug-in's time per cycle from Ardour's own statistics.
local folder = os.getenv ("PELLMORA_SESSION_FOLDER")
local seconds = tonumber (os.getenv ("PELLMORA_SECONDS") or "20")

local function say (line) print (line) io.stdout:flush () end

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_driver ("Normal Speed")
backend:set_device_name ("Uniform White Noise")
backend:set_sample_rate (48000)
backend:set_buffer_size (128)

local session = create_session (folder, "cycles", 48000)
assert (session, "no session")

local function addTrack (name, plugins)
    local tracks = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)

    for track in tracks:iter () do
        track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

        for _, plugin in ipairs (plugins) do
            local instance = ARDOUR.LuaAPI.new_plugin (Session, plugin[1], plugin[2], "")

            if instance:isnil () then
                say ("error: " .. name .. ": no plug-in " .. plugin[1])
            else
                track:add_processor_by_index (instance, -1, nil, true)
            end
        end
    end
end

addTrack ("pellmora-vst3", { { "PELLMORA", ARDOUR.PluginType.VST3 } })
addTrack ("pellmora-lv2", { { "https://marrowfieldaudio.com/plugins/pellmora", ARDOUR.PluginType.LV2 } })
addTrack ("guitarix", { { "http://guitarix.sourceforge.net/plugins/gx_amp_stereo#GUITARIX_ST", ARDOUR.PluginType.LV2 },
                        { "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET", ARDOUR.PluginType.LV2 } })

-- Let the session settle, forget what that cost, then measure.
ARDOUR.LuaAPI.usleep (2000000)

local function eachPlugin (action)
    for route in Session:get_routes ():iter () do
        local index = 0

        while true do
            local processor = route:nth_plugin (index)
            if processor:isnil () then break end
            action (route, processor:to_plugininsert ())
            index = index + 1
        end
    end
end

eachPlugin (function (_, insert) insert:clear_stats () end)
ARDOUR.LuaAPI.usleep (seconds * 1000000)

eachPlugin (function (route, insert)
    local ok, stats = insert:get_stats (0, 0, 0, 0)

    if ok then
        say (string.format ("cycle %-14s %-28s min %7.1f us  max %8.1f us  mean %7.1f us  sd %6.1f us",
                            route:name (), insert:name (), stats[1], stats[2], stats[3], stats[4]))
    end
end)

close_session ()
quit ()
