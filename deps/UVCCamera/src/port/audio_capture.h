#pragma once

// Microphones, shaped like a wave-input interface: the input devices by index
// with their names, opening one with a PCM format (which doubles as a probe of
// that format), and a capture that hands each filled buffer to a sink on a
// capture thread. Backend::GetAudioCapture() gives the process's backend: ALSA
// for real devices (port/alsa), the simulated cameras' microphones (port/sim).

#include "uvc_camera.h"

namespace port {

// The public microphone interface, under the port's names.
using uvc::AudioCaptureBackend;
using uvc::AudioCaptureStream;
using uvc::AudioInputDevice;
using uvc::AudioSink;
using uvc::kWaveFormatPcm;
using uvc::MakePcmFormat;
using uvc::WaveFormat;

}  // namespace port
