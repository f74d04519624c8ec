#pragma once
// The browser build has no SDL2_mixer (its codecs are not built for emscripten), so the audio
// device never opens: this stand-in answers every call as a mixer without a device would, and the
// reason reaches the log through Mix_GetError ("the game runs silent").
#include <SDL.h>

#define MIX_INIT_OGG 0x10
#define MIX_MAX_VOLUME 128
#define MIX_DEFAULT_FORMAT AUDIO_S16LSB

struct Mix_Chunk {
    int allocated;
    Uint8* abuf;
    Uint32 alen;
    Uint8 volume;
};

inline const char* Mix_GetError() { return "sound is not built for the browser (no SDL2_mixer)"; }
inline int Mix_Init(int) { return 0; }
inline void Mix_Quit() {}
inline int Mix_OpenAudio(int, Uint16, int, int) { return -1; }
inline void Mix_CloseAudio() {}
inline int Mix_QuerySpec(int*, Uint16*, int*) { return 0; }
inline int Mix_AllocateChannels(int) { return 0; }
inline Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops*, int) { return nullptr; }
inline void Mix_FreeChunk(Mix_Chunk*) {}
inline int Mix_PlayChannel(int, Mix_Chunk*, int) { return -1; }
inline int Mix_HaltChannel(int) { return 0; }
inline int Mix_Playing(int) { return 0; }
inline Mix_Chunk* Mix_GetChunk(int) { return nullptr; }
inline int Mix_Volume(int, int) { return 0; }
inline void Mix_Pause(int) {}
inline void Mix_Resume(int) {}
