#!/usr/bin/env bash
# A real LV2 host: headless Ardour (ardour7-lua on its Dummy backend) finds the bundle and lists
# the plug-in's presets; they must be the factory presets of the table, by name. Only listing:
# loading a preset into a JUCE plug-in blocks in headless Ardour, which waits for a GUI thread
# to handle the plug-in's restart request.
#   ardour-lists-presets.sh BUNDLE PLUGIN_URI FACTORY_PRESETS_H
set -euo pipefail

bundle="$(cd "$1" && pwd)"
uri="$2"
table="$3"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Ardour sees only this bundle, and keeps its configuration and plug-in cache in a home of its own.
export HOME="$scratch/home"
export LV2_PATH="$scratch/lv2"
mkdir -p "$HOME" "$LV2_PATH"
ln -s "$bundle" "$LV2_PATH/PELLMORA.lv2"

cat > "$scratch/list.lua" <<LUA
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_driver ("Normal Speed")
backend:set_device_name ("Silence")
backend:set_sample_rate (48000)
backend:set_buffer_size (128)
local session = create_session ("$scratch/session", "presets", 48000)
assert (session, "no session")
local info = ARDOUR.LuaAPI.new_plugin_info ("$uri", ARDOUR.PluginType.LV2)
assert (not info:isnil (), "Ardour does not know the plug-in")
for preset in info:get_presets (false):iter () do
    print ("preset: " .. preset.label)
end
io.flush ()
close_session ()
LUA

timeout 120 ardour7-lua "$scratch/list.lua" >"$scratch/output.txt" 2>&1 || { cat "$scratch/output.txt"; exit 1; }

sed -n 's/^preset: //p' "$scratch/output.txt" | sort > "$scratch/listed.txt"
# The names are the first field of each row of the table's array.
sed -n '/factoryPresets\[\] {/,/^};/ s/^ *{ "\([^"]*\)",.*/\1/p' "$table" | sort > "$scratch/expected.txt"
echo "Ardour lists $(wc -l < "$scratch/listed.txt") presets:"
cat "$scratch/listed.txt"
diff -u "$scratch/expected.txt" "$scratch/listed.txt"
