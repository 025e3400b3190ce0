// pellmora-jack-loop: the app's test client on a running JACK server.
//
//   pellmora-jack-loop play APP INPUT.wav RECORDED.wav
//       Connects its two outputs to APP:in_1/in_2 and APP:out_1/out_2 to its two inputs, plays a
//       known guitar-like phrase on both channels and records what comes back, from the cycle the
//       phrase starts. Writes the phrase and the recording as 32-bit float stereo WAV files.
//       The server runs freewheeling meanwhile: every cycle waits for every client, with no
//       deadline a busy machine could miss.
//   pellmora-jack-loop phrase INPUT.wav [GAIN_DB]
//       Writes the phrase alone, for a host to play from a file; at that gain, as an input trim
//       in front of everything would hand it on.
//   pellmora-jack-loop record-transport PORT_1 PORT_2 RECORDED.wav
//       Starts JACK's transport, which must stand stopped at frame 0, and records the two ports
//       from that cycle on, for as long as the phrase plus its tail.
//   pellmora-jack-loop compare RECORDED.wav EXPECTED.wav [TOLERANCE]
//       Finds the delay at which the recording lines up with the expected output (an offline
//       render of INPUT.wav) and checks that they match there, by default to 1e-4.
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Channels = std::vector<std::vector<float>>;

constexpr double sampleRate = 48000.0;
constexpr double pi = 3.14159265358979323846;

//==============================================================================
void writeFloatWav (const std::string& path, const Channels& channels)
{
    const auto numChannels = (std::uint16_t) channels.size();
    const auto numFrames = (std::uint32_t) channels.front().size();
    const std::uint32_t dataBytes = numFrames * numChannels * 4;

    std::ofstream out (path, std::ios::binary);
    const auto put32 = [&out] (std::uint32_t value) { out.write (reinterpret_cast<const char*> (&value), 4); };
    const auto put16 = [&out] (std::uint16_t value) { out.write (reinterpret_cast<const char*> (&value), 2); };

    out.write ("RIFF", 4); put32 (36 + dataBytes); out.write ("WAVE", 4);
    out.write ("fmt ", 4); put32 (16); put16 (3); put16 (numChannels); put32 ((std::uint32_t) sampleRate);
    put32 ((std::uint32_t) sampleRate * numChannels * 4); put16 ((std::uint16_t) (numChannels * 4)); put16 (32);
    out.write ("data", 4); put32 (dataBytes);

    for (std::uint32_t frame = 0; frame < numFrames; ++frame)
        for (const auto& channel : channels)
            out.write (reinterpret_cast<const char*> (&channel[frame]), 4);

    if (! out)
        throw std::runtime_error ("cannot write " + path);
}

/** Reads a 32-bit float WAV file as written above or by pellmora-render. */
Channels readFloatWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    const auto read32 = [&bytes] (size_t at) { std::uint32_t value; std::memcpy (&value, &bytes[at], 4); return value; };
    const auto read16 = [&bytes] (size_t at) { std::uint16_t value; std::memcpy (&value, &bytes[at], 2); return value; };

    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (&bytes[8], "WAVE", 4) != 0)
        throw std::runtime_error (path + " is no WAV file");

    std::uint16_t numChannels = 0, bits = 0;

    for (size_t chunk = 12; chunk + 8 <= bytes.size(); chunk += 8 + ((read32 (chunk + 4) + 1) & ~1u))
    {
        const auto size = read32 (chunk + 4);

        if (std::memcmp (&bytes[chunk], "fmt ", 4) == 0)
        {
            numChannels = read16 (chunk + 10);
            bits = read16 (chunk + 22);
        }
        else if (std::memcmp (&bytes[chunk], "data", 4) == 0 && numChannels > 0 && bits == 32
                 && chunk + 8 + size <= bytes.size())
        {
            const auto numFrames = size / (4u * numChannels);
            Channels channels (numChannels, std::vector<float> (numFrames));

            for (std::uint32_t frame = 0; frame < numFrames; ++frame)
                for (std::uint16_t channel = 0; channel < numChannels; ++channel)
                    std::memcpy (&channels[channel][frame], &bytes[chunk + 8 + 4 * (frame * numChannels + channel)], 4);

            return channels;
        }
    }

    throw std::runtime_error (path + " holds no 32-bit float samples");
}

//==============================================================================
/** A few plucked notes with silence between them, so the amp's compressor and the cabinet
    both have to settle and recover. */
std::vector<float> makePhrase()
{
    std::vector<float> phrase ((size_t) (1.6 * sampleRate));
    const double notes[] { 110.0, 164.81, 220.0, 329.63 };

    for (size_t note = 0; note < 4; ++note)
    {
        const auto start = (size_t) ((0.05 + 0.38 * (double) note) * sampleRate);

        for (size_t i = 0; start + i < phrase.size() && i < (size_t) (0.3 * sampleRate); ++i)
        {
            const auto t = (double) i / sampleRate;
            const auto envelope = std::exp (-t * 9.0) * std::min (1.0, t * 2000.0);
            phrase[start + i] += (float) (0.3 * envelope * (std::sin (2.0 * pi * notes[note] * t)
                                                           + 0.4 * std::sin (4.0 * pi * notes[note] * t)));
        }
    }

    return phrase;
}

//==============================================================================
struct Loop
{
    jack_client_t* client = nullptr;
    jack_port_t* outputs[2] {};
    jack_port_t* inputs[2] {};
    std::vector<float> phrase;
    Channels recorded;
    std::atomic<bool> playing { false };
    std::atomic<size_t> position { 0 };

    static int process (jack_nframes_t numFrames, void* arg)
    {
        auto& loop = *static_cast<Loop*> (arg);
        const auto start = loop.position.load();
        const auto total = loop.recorded[0].size();

        for (int channel = 0; channel < 2; ++channel)
        {
            auto* out = static_cast<float*> (jack_port_get_buffer (loop.outputs[channel], numFrames));
            const auto* in = static_cast<const float*> (jack_port_get_buffer (loop.inputs[channel], numFrames));

            for (jack_nframes_t i = 0; i < numFrames; ++i)
            {
                const auto at = start + i;
                const auto active = loop.playing.load() && at < total;
                out[i] = active && at < loop.phrase.size() ? loop.phrase[at] : 0.0f;

                if (active)
                    loop.recorded[(size_t) channel][at] = in[i];
            }
        }

        if (loop.playing.load())
            loop.position = std::min (total, start + numFrames);

        return 0;
    }
};

void connectOrThrow (jack_client_t* client, const std::string& from, const std::string& to)
{
    if (jack_connect (client, from.c_str(), to.c_str()) != 0)
        throw std::runtime_error ("cannot connect " + from + " to " + to);
}

int play (const std::string& app, const std::string& inputPath, const std::string& recordedPath)
{
    Loop loop;
    loop.phrase = makePhrase();
    loop.recorded.assign (2, std::vector<float> (loop.phrase.size() + (size_t) (0.4 * sampleRate)));

    jack_status_t status {};
    loop.client = jack_client_open ("pellmora-jack-loop", JackNoStartServer, &status);

    if (loop.client == nullptr)
        throw std::runtime_error ("no JACK server to connect to");

    if (jack_get_sample_rate (loop.client) != (jack_nframes_t) sampleRate)
        throw std::runtime_error ("the JACK server does not run at 48 kHz");

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto suffix = std::to_string (channel + 1);
        loop.outputs[channel] = jack_port_register (loop.client, ("out_" + suffix).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        loop.inputs[channel] = jack_port_register (loop.client, ("in_" + suffix).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }

    jack_set_process_callback (loop.client, Loop::process, &loop);

    if (jack_activate (loop.client) != 0)
        throw std::runtime_error ("cannot activate the JACK client");

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto suffix = std::to_string (channel + 1);
        connectOrThrow (loop.client, jack_port_name (loop.outputs[channel]), app + ":in_" + suffix);
        connectOrThrow (loop.client, app + ":out_" + suffix, jack_port_name (loop.inputs[channel]));
    }

    // The app restarts its processing whenever its connections change; let that settle.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    // Freewheeling, the server starts each cycle only when every client has finished the last
    // one: a machine busy with other work slows the run down but cannot drop a period from it.
    if (jack_set_freewheel (loop.client, 1) != 0)
        throw std::runtime_error ("the JACK server does not freewheel");

    loop.playing = true;

    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (loop.position.load() < loop.recorded[0].size())
    {
        if (std::chrono::steady_clock::now() > giveUpAt)
            throw std::runtime_error ("the JACK server stopped running the client");

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    jack_set_freewheel (loop.client, 0);
    jack_deactivate (loop.client);
    jack_client_close (loop.client);

    writeFloatWav (inputPath, { loop.phrase, loop.phrase });
    writeFloatWav (recordedPath, loop.recorded);
    return 0;
}

//==============================================================================
/** Records what a host plays from the cycle our client starts JACK's transport, one cycle after
    the other, and counts the xruns the server reports meanwhile. */
struct TransportRecorder
{
    jack_client_t* client = nullptr;
    jack_port_t* inputs[2] {};
    Channels recorded;
    std::atomic<bool> started { false };
    std::atomic<size_t> filled { 0 };
    std::atomic<int> xruns { 0 };

    static int process (jack_nframes_t numFrames, void* arg)
    {
        auto& recorder = *static_cast<TransportRecorder*> (arg);

        if (! recorder.started.load())
            return 0;

        const auto start = recorder.filled.load();
        const auto total = recorder.recorded[0].size();

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = static_cast<const float*> (jack_port_get_buffer (recorder.inputs[channel], numFrames));

            for (jack_nframes_t i = 0; i < numFrames && start + i < total; ++i)
                recorder.recorded[(size_t) channel][start + i] = in[i];
        }

        recorder.filled = std::min<size_t> (total, start + numFrames);
        return 0;
    }

    static int xrun (void* arg)
    {
        ++static_cast<TransportRecorder*> (arg)->xruns;
        return 0;
    }
};

int recordTransport (const std::string& firstPort, const std::string& secondPort, const std::string& recordedPath)
{
    TransportRecorder recorder;
    recorder.recorded.assign (2, std::vector<float> (makePhrase().size() + (size_t) (0.4 * sampleRate)));

    jack_status_t status {};
    recorder.client = jack_client_open ("pellmora-transport-recorder", JackNoStartServer, &status);

    if (recorder.client == nullptr)
        throw std::runtime_error ("no JACK server to connect to");

    if (jack_get_sample_rate (recorder.client) != (jack_nframes_t) sampleRate)
        throw std::runtime_error ("the JACK server does not run at 48 kHz");

    for (int channel = 0; channel < 2; ++channel)
        recorder.inputs[channel] = jack_port_register (recorder.client, ("in_" + std::to_string (channel + 1)).c_str(),
                                                       JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    jack_set_process_callback (recorder.client, TransportRecorder::process, &recorder);
    jack_set_xrun_callback (recorder.client, TransportRecorder::xrun, &recorder);

    if (jack_activate (recorder.client) != 0)
        throw std::runtime_error ("cannot activate the JACK client");

    connectOrThrow (recorder.client, firstPort, jack_port_name (recorder.inputs[0]));
    connectOrThrow (recorder.client, secondPort, jack_port_name (recorder.inputs[1]));

    // The host has just loaded its session with the transport stopped at frame 0, and has read
    // the start of its clips ahead. A locate, even to where it stands, could make it read them
    // again while the transport already rolls, so the transport is only started.
    jack_position_t position {};

    if (jack_transport_query (recorder.client, &position) != JackTransportStopped || position.frame != 0)
        throw std::runtime_error ("JACK's transport is not stopped at frame 0");

    // The recording starts with the cycle that starts the transport, so it holds all the host
    // plays, however many cycles the host takes to follow.
    recorder.xruns = 0;
    recorder.started = true;
    jack_transport_start (recorder.client);

    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (recorder.filled.load() < recorder.recorded[0].size())
    {
        if (std::chrono::steady_clock::now() > giveUpAt)
            throw std::runtime_error ("the transport did not roll through the phrase");

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    jack_transport_stop (recorder.client);
    jack_deactivate (recorder.client);
    jack_client_close (recorder.client);

    writeFloatWav (recordedPath, recorder.recorded);

    // In synchronous mode a late cycle still runs the whole graph, so an xrun leaves no gap in
    // what the host hands on; it is reported for whoever reads a failure.
    std::printf ("the server reported %d xruns while recording\n", recorder.xruns.load());
    return 0;
}

//==============================================================================
int compare (const std::string& recordedPath, const std::string& expectedPath, double tolerance)
{
    const auto recorded = readFloatWav (recordedPath);
    const auto expected = readFloatWav (expectedPath);

    if (recorded.size() != 2 || expected.size() != 2)
        throw std::runtime_error ("both files must be stereo");

    const auto& reference = expected[0];
    float referencePeak = 0.0f;

    for (const auto sample : reference)
        referencePeak = std::max (referencePeak, std::abs (sample));

    if (referencePeak < 1.0e-3f)
        throw std::runtime_error ("the offline render is silent");

    // The round trip through the server delays the app's output by a few periods; a host that
    // follows the transport may start its playback a few periods early instead. Samples before
    // the recording's start count as silence.
    const auto maximumDelay = (std::ptrdiff_t) std::min<size_t> (8192, recorded[0].size() - 1);
    const auto length = std::min (reference.size(), recorded[0].size() - (size_t) maximumDelay);
    const auto recordedAt = [&recorded] (size_t channel, std::ptrdiff_t index)
    {
        return index >= 0 ? recorded[channel][(size_t) index] : 0.0f;
    };
    std::ptrdiff_t bestDelay = 0;
    double bestError = INFINITY;

    for (auto delay = -maximumDelay; delay <= maximumDelay; ++delay)
    {
        double error = 0.0;

        for (size_t i = 0; i < length && error < bestError; ++i)
        {
            const double difference = recordedAt (0, delay + (std::ptrdiff_t) i) - reference[i];
            error += difference * difference;
        }

        if (error < bestError)
        {
            bestError = error;
            bestDelay = delay;
        }
    }

    double worstRelativeRms = 0.0;
    float worstSample = 0.0f;

    for (size_t channel = 0; channel < 2; ++channel)
    {
        double error = 0.0, energy = 0.0;

        for (size_t i = 0; i < length; ++i)
        {
            const auto difference = recordedAt (channel, bestDelay + (std::ptrdiff_t) i) - expected[channel][i];
            error += (double) difference * difference;
            energy += (double) expected[channel][i] * expected[channel][i];
            worstSample = std::max (worstSample, std::abs (difference));
        }

        worstRelativeRms = std::max (worstRelativeRms, std::sqrt (error / std::max (energy, 1.0e-30)));
    }

    std::printf ("delay %td samples; compared %zu samples; peak %.3f; relative RMS difference %.2e; "
                 "largest sample difference %.2e\n",
                 bestDelay, length, (double) referencePeak, worstRelativeRms, (double) worstSample);

    return worstRelativeRms < tolerance && worstSample < (float) tolerance ? 0 : 1;
}
}

int main (int argc, char* argv[])
{
    try
    {
        const std::vector<std::string> arguments (argv + 1, argv + argc);

        if (arguments.size() == 4 && arguments[0] == "play")
            return play (arguments[1], arguments[2], arguments[3]);

        if ((arguments.size() == 2 || arguments.size() == 3) && arguments[0] == "phrase")
        {
            auto phrase = makePhrase();
            const auto gain = arguments.size() == 3 ? (float) std::pow (10.0, std::stod (arguments[2]) / 20.0) : 1.0f;

            for (auto& sample : phrase)
                sample *= gain;

            writeFloatWav (arguments[1], { phrase, phrase });
            return 0;
        }

        if (arguments.size() == 4 && arguments[0] == "record-transport")
            return recordTransport (arguments[1], arguments[2], arguments[3]);

        if ((arguments.size() == 3 || arguments.size() == 4) && arguments[0] == "compare")
            return compare (arguments[1], arguments[2], arguments.size() == 4 ? std::stod (arguments[3]) : 1.0e-4);

        std::cerr << "usage: pellmora-jack-loop play APP INPUT.wav RECORDED.wav\n"
                     "       pellmora-jack-loop phrase INPUT.wav [GAIN_DB]\n"
                     "       pellmora-jack-loop record-transport PORT_1 PORT_2 RECORDED.wav\n"
                     "       pellmora-jack-loop compare RECORDED.wav EXPECTED.wav [TOLERANCE]\n";
        return 2;
    }
    catch (const std::exception& failure)
    {
        std::cerr << "pellmora-jack-loop: " << failure.what() << "\n";
        return 1;
    }
}
