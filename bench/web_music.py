#!/usr/bin/env python3
"""What lighter copies of the music would change, measured against the
desktop's tracks: whether the tracks use two channels (the side signal's
level against the mid's, and how left and right correlate), then for each
Vorbis quality the copies' size, how each band's energy moves, mid and side,
and the difference signal's level against the band.
Usage: python3 bench/web_music.py build/run/Sound [quality ...]
Needs oggdec and oggenc (vorbis-tools) and numpy."""
import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

BANDS = [(0, 4000), (4000, 11000), (11000, 14000), (14000, 16000), (16000, 18000), (18000, 22050)]
FFT = 8192
WINDOW = np.hanning(FFT)
FREQS = np.fft.rfftfreq(FFT, 1 / 44100)


def read_wav(path):
    with wave.open(path) as w:
        frames = w.readframes(w.getnframes())
        return np.frombuffer(frames, dtype='<i2').astype(np.float64).reshape(-1, w.getnchannels()) / 32768


def band_energy(signal):
    power = np.zeros(FFT // 2 + 1)
    for at in range(0, len(signal) - FFT + 1, FFT):
        power += np.abs(np.fft.rfft(signal[at:at + FFT] * WINDOW)) ** 2
    return np.array([power[(FREQS >= low) & (FREQS < high)].sum() for low, high in BANDS])


def mid_side(pcm):
    return (pcm[:, 0] + pcm[:, 1]) / 2, (pcm[:, 0] - pcm[:, 1]) / 2


def db(ratio):
    return 10 * np.log10(ratio + 1e-30)


def main():
    sound = sys.argv[1] if len(sys.argv) > 1 else 'build/run/Sound'
    qualities = sys.argv[2:] or ['4', '3', '2', '1', '0']
    tracks = sorted(glob.glob(os.path.join(sound, '*.ogg')))
    with tempfile.TemporaryDirectory(prefix='ninefold-music-') as scratch:
        originals = {}
        print('Two channels? Side (L-R)/2 against mid (L+R)/2, and the correlation of left and right:')
        for track in tracks:
            name = os.path.basename(track)[:-4]
            wav = os.path.join(scratch, name + '.wav')
            subprocess.run(['oggdec', '-Q', '-o', wav, track], check=True)
            pcm = read_wav(wav)
            originals[name] = wav
            mid, side = mid_side(pcm)
            print(f'  {name:14s} side {db(np.mean(side ** 2) / np.mean(mid ** 2)):6.1f} dB, '
                  f'correlation {np.corrcoef(pcm[:, 0], pcm[:, 1])[0, 1]:.2f}')
        desktop = sum(os.path.getsize(t) for t in tracks)
        print(f'The desktop\'s tracks: {desktop / 1e6:.2f} MB')
        for quality in qualities:
            options = quality.split(':')  # "3:22" is quality 3 with the low-pass at 22 kHz
            command = ['oggenc', '-Q', '-q', options[0]]
            if len(options) > 1:
                command += ['--advanced-encode-option', f'lowpass_frequency={options[1]}']
            size = 0
            before = np.zeros((2, len(BANDS)))
            after = np.zeros((2, len(BANDS)))
            difference = np.zeros((2, len(BANDS)))
            for name, wav in originals.items():
                ogg = os.path.join(scratch, name + '.copy.ogg')
                back = os.path.join(scratch, name + '.copy.wav')
                subprocess.run(command + ['-o', ogg, wav], check=True, stderr=subprocess.DEVNULL)
                subprocess.run(['oggdec', '-Q', '-o', back, ogg], check=True)
                size += os.path.getsize(ogg)
                original, copy = read_wav(wav), read_wav(back)
                for k, (a, b) in enumerate(zip(mid_side(original), mid_side(copy))):
                    before[k] += band_energy(a)
                    after[k] += band_energy(b)
                    difference[k] += band_energy(b - a)
            print(f'Quality {quality}: {size / 1e6:.2f} MB ({(size - desktop) / 1e6:+.2f} MB); per band, '
                  'energy of the copy against the desktop\'s (mid | side), difference against the band (mid | side):')
            for j, (low, high) in enumerate(BANDS):
                print(f'  {low / 1000:4.0f}-{high / 1000:4.1f} kHz ({db(before[0, j] / before[0].sum()):6.1f} dB of the mid)'
                      f'  energy {db(after[0, j] / before[0, j]):+5.1f} | {db(after[1, j] / before[1, j]):+5.1f} dB'
                      f'  difference {db(difference[0, j] / before[0, j]):6.1f} | {db(difference[1, j] / before[1, j]):6.1f} dB')


if __name__ == '__main__':
    main()
