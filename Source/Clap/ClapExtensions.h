#pragma once

#include "ClapInterface.h"

/** The extensions this plug-in implements, one file each; ClapPlugin hands them to the host. */
namespace ClapExtensions
{
extern const ClapAbi::PluginAudioPorts audioPorts;
extern const ClapAbi::PluginAudioPortsConfig audioPortsConfig;
extern const ClapAbi::PluginParams params;
extern const ClapAbi::PluginState state;
extern const ClapAbi::PluginLatency latency;
extern const ClapAbi::PluginTail tail;
extern const ClapAbi::PluginRender render;
extern const ClapAbi::PluginGui gui;
extern const ClapAbi::PluginTimerSupport timerSupport;
extern const ClapAbi::PluginPosixFdSupport posixFdSupport;

/** The extension of that ID, or nullptr when we do not implement it. */
const void* find (const char* extensionId);
}
