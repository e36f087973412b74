// The stand-in sounds: short synthesized effects that differ by number, and
// music loops with a key and tempo of their own. Everything is computed with
// integer noise and double maths in a fixed order, so the bytes are the same
// on every run; the Ogg streams carry fixed serial numbers.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

struct Noise {
  uint32_t state;
  // -1..1
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// --- effects -------------------------------------------------------------------

enum EffectKind { FX_BLIP, FX_ZAP, FX_BOOM, FX_CHIME, FX_WHOOSH, FX_POWER };

struct EffectShape {
  EffectKind kind;
  double pitch;    // Hz at the start
  double seconds;
};

// Effect n: what it is used for decides its shape (cursor blips, shots,
// explosions, pickups, alarms); the rest follow the same families.
inline EffectShape EffectShapeOf(int n) {
  static constexpr EffectShape kShapes[36] = {
      {FX_BLIP, 880, 0.05},  {FX_CHIME, 660, 0.25},  {FX_BLIP, 1320, 0.06}, {FX_ZAP, 1800, 0.10},
      {FX_ZAP, 900, 0.18},   {FX_CHIME, 1500, 0.20}, {FX_WHOOSH, 500, 0.30}, {FX_BOOM, 180, 0.25},
      {FX_ZAP, 700, 0.20},   {FX_BOOM, 90, 0.70},    {FX_POWER, 220, 0.60}, {FX_BOOM, 120, 0.50},
      {FX_BOOM, 70, 0.90},   {FX_ZAP, 1200, 0.15},   {FX_BLIP, 440, 0.10},  {FX_BLIP, 330, 0.10},
      {FX_CHIME, 990, 0.18}, {FX_ZAP, 600, 0.22},    {FX_BLIP, 1760, 0.08}, {FX_WHOOSH, 800, 0.35},
      {FX_ZAP, 1400, 0.12},  {FX_BOOM, 60, 1.00},    {FX_POWER, 330, 0.45}, {FX_ZAP, 500, 0.30},
      {FX_CHIME, 1100, 0.15}, {FX_CHIME, 1250, 0.15}, {FX_CHIME, 1400, 0.15}, {FX_WHOOSH, 300, 0.50},
      {FX_BLIP, 1000, 0.12}, {FX_ZAP, 2200, 0.10},   {FX_POWER, 440, 0.80}, {FX_BLIP, 550, 0.10},
      {FX_CHIME, 784, 0.60}, {FX_POWER, 150, 0.70},  {FX_BOOM, 100, 0.60},  {FX_WHOOSH, 200, 0.80},
  };
  return kShapes[(n >= 0 && n < 36) ? n : 0];
}

inline std::vector<int16_t> SynthesizeEffect(int n) {
  EffectShape s = EffectShapeOf(n);
  const int length = static_cast<int>(s.seconds * kRate);
  std::vector<int16_t> out(static_cast<size_t>(length));
  Noise noise{static_cast<uint32_t>(n * 7919 + 1)};
  double phase = 0, low = 0;
  for (int i = 0; i < length; i++) {
    double t = static_cast<double>(i) / length;  // 0..1 through the effect
    double env = (1 - t) * (1 - t) * std::fmin(1.0, i / 40.0);
    double v = 0;
    switch (s.kind) {
      case FX_BLIP:
        phase += s.pitch / kRate;
        v = (std::fmod(phase, 1.0) < 0.5 ? 0.5 : -0.5);
        break;
      case FX_ZAP:
        phase += s.pitch * (1.0 - 0.8 * t) / kRate;
        v = 0.6 * (2 * std::fmod(phase, 1.0) - 1);
        break;
      case FX_BOOM:
        low += (noise.Next() - low) * (0.05 + 0.3 * (1 - t) * s.pitch / 200.0);
        phase += s.pitch * (1.0 - 0.5 * t) / kRate;
        v = 1.6 * low + 0.5 * std::sin(kTwoPi * phase) * (1 - t);
        break;
      case FX_CHIME: {
        // three rising notes of one arpeggio
        double step = t < 0.33 ? 1.0 : (t < 0.66 ? 1.26 : 1.5);
        phase += s.pitch * step / kRate;
        v = 0.5 * std::sin(kTwoPi * phase) + 0.2 * std::sin(2 * kTwoPi * phase);
        env = (1 - t) * std::fmin(1.0, i / 40.0);
        break;
      }
      case FX_WHOOSH:
        low += (noise.Next() - low) * (0.02 + 0.2 * std::sin(3.14159 * t));
        v = 2.0 * low;
        env = std::sin(3.14159 * t);
        break;
      case FX_POWER:
        phase += s.pitch * (1.0 + 2.0 * t) / kRate;
        v = 0.4 * std::sin(kTwoPi * phase) + 0.25 * (std::fmod(phase * 2, 1.0) < 0.5 ? 0.5 : -0.5);
        env = std::fmin(1.0, 4 * t) * (1 - t);
        break;
    }
    double sample = v * env * 0.8;
    if (sample > 1) sample = 1;
    if (sample < -1) sample = -1;
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(sample * 32000));
  }
  return out;
}

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);           // PCM
  PutLe(out, 1, 2);           // mono
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 2, 4);   // bytes per second
  PutLe(out, 2, 2);           // block align
  PutLe(out, 16, 2);          // bits
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (int16_t s : pcm) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

// Ogg Vorbis of `frames` frames of `channels` channels at `rate`;
// sampleAt(frame, channel) gives each sample in -1..1 and serial fixes the
// stream's serial number. Empty when the encoder refuses the format.
template <typename SampleAt>
std::vector<uint8_t> EncodeVorbis(int channels, int rate, size_t frames, int serial, float quality,
                                  SampleAt sampleAt) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, headerComments, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComments, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComments);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page page;
  auto emit = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &page) != 0) emit(page);

  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = 4096;
    size_t n = frames - pos < chunk ? frames - pos : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; i++)
        for (int c = 0; c < channels; c++) buffer[c][i] = sampleAt(pos + i, c);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page) != 0) {
          emit(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &page) != 0) {
        emit(page);
        if (ogg_page_eos(&page)) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Ogg Vorbis of mono 16-bit samples at the set's rate.
inline std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int serial, float quality) {
  return EncodeVorbis(1, kRate, pcm.size(), serial, quality,
                      [&pcm](size_t frame, int) { return pcm[frame] / 32768.0f; });
}

// --- music -------------------------------------------------------------------

// A loop of whole bars. Every note is mixed in circularly (a tail that runs
// past the end comes back in at the start), so the loop is periodic and its
// seam has no click.
inline std::vector<int16_t> SynthesizeTrack(int track) {
  static constexpr int kRoots[10] = {57, 52, 50, 55, 53, 48, 51, 54, 49, 60};      // MIDI root notes
  static constexpr int kTempos[10] = {112, 140, 160, 132, 124, 150, 168, 136, 176, 96};
  static constexpr bool kMinor[10] = {false, true, true, true, false, true, true, true, true, false};
  static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};
  static constexpr int kProgression[2][4] = {{0, 5, 3, 4}, {0, 5, 2, 6}};  // scale degrees per bar
  const int* scale = kMinor[track] ? kMinorScale : kMajor;
  const int bars = 4, beatsPerBar = 4;
  const int samplesPerBeat = kRate * 60 / kTempos[track];
  const int length = samplesPerBeat * beatsPerBar * bars;
  std::vector<double> mix(static_cast<size_t>(length), 0.0);
  Noise noise{static_cast<uint32_t>(track * 104729 + 17)};

  auto freq = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  auto note = [&](int start, int samples, double hz, double gain, int wave) {
    double phase = 0;
    for (int i = 0; i < samples; i++) {
      double t = static_cast<double>(i) / samples;
      double env = std::fmin(1.0, i / 60.0) * (1 - t) * (wave == 2 ? (1 - t) : 1);
      phase += hz / kRate;
      double f = std::fmod(phase, 1.0), v;
      if (wave == 0) v = 4 * std::fabs(f - 0.5) - 1;          // triangle lead
      else if (wave == 1) v = f < 0.5 ? 0.6 : -0.6;          // square bass
      else v = std::sin(kTwoPi * phase);                     // bell
      mix[static_cast<size_t>((start + i) % length)] += v * env * gain;
    }
  };
  auto drum = [&](int start, int kind) {
    int samples = kind == 0 ? kRate / 5 : (kind == 1 ? kRate / 6 : kRate / 20);
    double phase = 0, low = 0;
    for (int i = 0; i < samples; i++) {
      double t = static_cast<double>(i) / samples, v;
      if (kind == 0) {  // kick: a falling sine
        phase += (150 - 100 * t) / kRate;
        v = 0.9 * std::sin(kTwoPi * phase);
      } else if (kind == 1) {  // snare: noise
        low += (noise.Next() - low) * 0.5;
        v = 0.5 * low;
      } else {  // hat: bright noise
        double n = noise.Next();
        v = 0.25 * (n - low);
        low = n;
      }
      mix[static_cast<size_t>((start + i) % length)] += v * (1 - t) * (1 - t);
    }
  };

  for (int bar = 0; bar < bars; bar++) {
    const int degree = kProgression[kMinor[track] ? 1 : 0][bar];
    const int barStart = bar * beatsPerBar * samplesPerBeat;
    const int chordRoot = kRoots[track] + scale[degree % 7];
    for (int beat = 0; beat < beatsPerBar; beat++) {
      const int at = barStart + beat * samplesPerBeat;
      note(at, samplesPerBeat, freq(chordRoot - 12), 0.22, 1);
      note(at + samplesPerBeat / 2, samplesPerBeat / 2, freq(chordRoot - 12 + (beat % 2 ? 7 : 12)), 0.15, 1);
      drum(at, beat % 2 == 0 ? 0 : 1);
      drum(at + samplesPerBeat / 2, 2);
    }
    // the melody walks the scale: eighth notes picked from the chord and its neighbours
    for (int step = 0; step < beatsPerBar * 2; step++) {
      uint32_t pick = static_cast<uint32_t>((track * 31 + bar * 7 + step * 13) * 2654435761u) >> 28;
      if (pick % 5 == 0 && step % 2 == 1) continue;  // a rest now and then
      int tone = degree + static_cast<int>(pick % 5);
      int midi = kRoots[track] + 12 + scale[tone % 7] + 12 * (tone / 7);
      note(barStart + step * samplesPerBeat / 2, samplesPerBeat / 2, freq(midi), 0.18, step % 4 == 0 ? 2 : 0);
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::fmax(peak, std::fabs(v));
  const double gain = peak > 0 ? 0.85 / peak : 0;
  std::vector<int16_t> out(static_cast<size_t>(length));
  for (int i = 0; i < length; i++) out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(mix[i] * gain * 32000));
  return out;
}

}  // namespace assetgen
