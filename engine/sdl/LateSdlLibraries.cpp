// SDL_mixer, SDL_ttf and SDL_image are opened when sound, text or a picture other than a PNG
// is first needed (or a screenshot is saved), not at start: between them they pull in some
// forty libraries (MIDI, module, font-shaping, JPEG, TIFF and WebP code among them), and a
// start shows a splash with none of them. The functions the engine calls are defined here as
// hidden forwarders; the library links their headers only.
// NOTE: SDL's headers declare every function with default visibility, which a hidden
// definition cannot follow; declared plain here, the forwarders can be hidden.
#ifndef __EMSCRIPTEN__ // the page links them statically
#define DECLSPEC
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "engine/core/LateLibrary.h"

namespace {
// Each value is an index into both kMixNames and g_mixSlots, so a new function needs its entry at
// the same position here and in the name table. With kMixInit at 0 and kMixSetPostMix at 18,
// kMixCount comes out as 19 and sizes both arrays.
enum {
    kMixInit,
    kMixQuit,
    kMixOpenAudio,
    kMixCloseAudio,
    kMixQuerySpec,
    kMixAllocateChannels,
    kMixReserveChannels,
    kMixLoadWAV,
    kMixFreeChunk,
    kMixGetChunk,
    kMixPlayChannel,
    kMixHaltChannel,
    kMixPause,
    kMixPaused,
    kMixResume,
    kMixPlaying,
    kMixVolume,
    kMixSetPanning,
    kMixSetPostMix,
    kMixCount
};
// Must stay in the order of the enum: a swapped pair would still compile, but a forwarder would
// then call another function through the wrong signature. A name too many is a compile error,
// while one too few leaves a null pointer at the end.
const char* const kMixNames[kMixCount] = {
    "Mix_Init",       "Mix_Quit",          "Mix_OpenAudio",   "Mix_CloseAudio", "Mix_QuerySpec",
    "Mix_AllocateChannels", "Mix_ReserveChannels", "Mix_LoadWAV", "Mix_FreeChunk", "Mix_GetChunk",
    "Mix_PlayChannel", "Mix_HaltChannel",  "Mix_Pause",       "Mix_Paused",     "Mix_Resume",
    "Mix_Playing",    "Mix_Volume",        "Mix_SetPanning",  "Mix_SetPostMix"};
// Static storage, so every slot is null until the library is loaded.
void* g_mixSlots[kMixCount];

// The function-local static is built on the first call, so a program that never reaches a mixer
// function does not even construct the object.
eng::LateLibrary& mixer() {
    static eng::LateLibrary lib("libSDL2_mixer-2.0.so.0", kMixNames, g_mixSlots, kMixCount, "sound is off");
    return lib;
}

// The same pairing of index, name and slot as for the mixer; kTtfRender stands for
// TTF_RenderUTF8_Blended_Wrapped.
enum { kTtfInit, kTtfQuit, kTtfOpenFont, kTtfCloseFont, kTtfSetFontWrappedAlign, kTtfRender, kTtfCount };
const char* const kTtfNames[kTtfCount] = {"TTF_Init", "TTF_Quit", "TTF_OpenFont", "TTF_CloseFont",
                                          "TTF_SetFontWrappedAlign", "TTF_RenderUTF8_Blended_Wrapped"};
void* g_ttfSlots[kTtfCount];

eng::LateLibrary& ttf() {
    static eng::LateLibrary lib("libSDL2_ttf-2.0.so.0", kTtfNames, g_ttfSlots, kTtfCount, "text is not drawn");
    return lib;
}

enum { kImgLoad, kImgLoadRW, kImgSavePNG, kImgCount };
const char* const kImgNames[kImgCount] = {"IMG_Load", "IMG_Load_RW", "IMG_SavePNG"};
void* g_imgSlots[kImgCount];

eng::LateLibrary& image() {
    static eng::LateLibrary lib("libSDL2_image-2.0.so.0", kImgNames, g_imgSlots, kImgCount,
                                "only PNG pictures are shown, and no screenshot is saved");
    return lib;
}

// SDL_mixer, SDL_ttf and SDL_image report failures through SDL's error text.
int failWith(int code) {
    SDL_SetError("the library is missing");
    return code;
}
// The pointer counterpart of failWith; the type is given explicitly because no argument lets the
// compiler deduce it.
template <typename T> T* failWithNull() {
    SDL_SetError("the library is missing");
    return nullptr;
}
} // namespace

// C linkage makes the definitions match the SDL headers' declarations. Hidden visibility keeps
// them out of the dynamic symbol table, so the real library, once loaded, cannot bind its own
// calls to these forwarders.
#define ENG_FORWARDER extern "C" __attribute__((visibility("hidden")))

// Mix_Init returns the mask of formats that are ready, so the fallback 0 says that none of the
// requested ones is.
ENG_FORWARDER int Mix_Init(int flags) { return ENG_LATE_CALL(mixer(), kMixInit, Mix_Init, 0, flags); }
ENG_FORWARDER void Mix_Quit(void) { ENG_LATE_CALL_IF_LOADED(mixer(), kMixQuit, Mix_Quit); }
ENG_FORWARDER int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return ENG_LATE_CALL(mixer(), kMixOpenAudio, Mix_OpenAudio, failWith(-1), frequency, format, channels, chunksize);
}
ENG_FORWARDER void Mix_CloseAudio(void) { ENG_LATE_CALL_IF_LOADED(mixer(), kMixCloseAudio, Mix_CloseAudio); }
// With the fallback 0, SDL_mixer's answer for a device that is not open, the three outputs are
// left unwritten; callers must test the result before reading them.
ENG_FORWARDER int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return ENG_LATE_CALL(mixer(), kMixQuerySpec, Mix_QuerySpec, 0, frequency, format, channels);
}
ENG_FORWARDER int Mix_AllocateChannels(int numchans) {
    return ENG_LATE_CALL(mixer(), kMixAllocateChannels, Mix_AllocateChannels, 0, numchans);
}
ENG_FORWARDER int Mix_ReserveChannels(int num) {
    return ENG_LATE_CALL(mixer(), kMixReserveChannels, Mix_ReserveChannels, 0, num);
}
ENG_FORWARDER Mix_Chunk* Mix_LoadWAV(const char* file) {
    return ENG_LATE_CALL(mixer(), kMixLoadWAV, Mix_LoadWAV, failWithNull<Mix_Chunk>(), file);
}
ENG_FORWARDER void Mix_FreeChunk(Mix_Chunk* chunk) { ENG_LATE_CALL_IF_LOADED(mixer(), kMixFreeChunk, Mix_FreeChunk, chunk); }
// A null chunk is also the ordinary answer for a channel that has none, so no error text is set.
ENG_FORWARDER Mix_Chunk* Mix_GetChunk(int channel) {
    return ENG_LATE_CALL(mixer(), kMixGetChunk, Mix_GetChunk, static_cast<Mix_Chunk*>(nullptr), channel);
}
// The fallback has to be -1, since 0 is a valid channel number and would look like a sound that
// started.
ENG_FORWARDER int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return ENG_LATE_CALL(mixer(), kMixPlayChannel, Mix_PlayChannel, failWith(-1), channel, chunk, loops);
}
ENG_FORWARDER int Mix_HaltChannel(int channel) {
    return ENG_LATE_CALL(mixer(), kMixHaltChannel, Mix_HaltChannel, 0, channel);
}
ENG_FORWARDER void Mix_Pause(int channel) { ENG_LATE_CALL_IF_LOADED(mixer(), kMixPause, Mix_Pause, channel); }
ENG_FORWARDER int Mix_Paused(int channel) { return ENG_LATE_CALL(mixer(), kMixPaused, Mix_Paused, 0, channel); }
ENG_FORWARDER void Mix_Resume(int channel) { ENG_LATE_CALL_IF_LOADED(mixer(), kMixResume, Mix_Resume, channel); }
ENG_FORWARDER int Mix_Playing(int channel) { return ENG_LATE_CALL(mixer(), kMixPlaying, Mix_Playing, 0, channel); }
ENG_FORWARDER int Mix_Volume(int channel, int volume) {
    return ENG_LATE_CALL(mixer(), kMixVolume, Mix_Volume, 0, channel, volume);
}
// Here 0 means failure, unlike in Mix_OpenAudio, where 0 is success.
ENG_FORWARDER int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    return ENG_LATE_CALL(mixer(), kMixSetPanning, Mix_SetPanning, 0, channel, left, right);
}

ENG_FORWARDER int TTF_Init(void) { return ENG_LATE_CALL(ttf(), kTtfInit, TTF_Init, failWith(-1)); }
ENG_FORWARDER void TTF_Quit(void) { ENG_LATE_CALL_IF_LOADED(ttf(), kTtfQuit, TTF_Quit); }
ENG_FORWARDER TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    return ENG_LATE_CALL(ttf(), kTtfOpenFont, TTF_OpenFont, failWithNull<TTF_Font>(), file, ptsize);
}
ENG_FORWARDER void TTF_CloseFont(TTF_Font* font) { ENG_LATE_CALL_IF_LOADED(ttf(), kTtfCloseFont, TTF_CloseFont, font); }
ENG_FORWARDER void TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
    ENG_LATE_CALL_IF_LOADED(ttf(), kTtfSetFontWrappedAlign, TTF_SetFontWrappedAlign, font, align);
}
// The caller owns the returned surface and must handle null. A wrapLength of 0 breaks lines only
// at newlines.
ENG_FORWARDER SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg,
                                                         Uint32 wrapLength) {
    return ENG_LATE_CALL(ttf(), kTtfRender, TTF_RenderUTF8_Blended_Wrapped, failWithNull<SDL_Surface>(), font, text,
                         fg, wrapLength);
}

// There is no result to tell the caller that the callback was not installed, so call this after
// Mix_OpenAudio has succeeded, which proves the library is loaded.
ENG_FORWARDER void Mix_SetPostMix(void(SDLCALL* mixFunc)(void* udata, Uint8* stream, int len), void* arg) {
    ENG_LATE_CALL_IF_LOADED(mixer(), kMixSetPostMix, Mix_SetPostMix, mixFunc, arg);
}

ENG_FORWARDER SDL_Surface* IMG_Load(const char* file) {
    return ENG_LATE_CALL(image(), kImgLoad, IMG_Load, failWithNull<SDL_Surface>(), file);
}
// Written out rather than through ENG_LATE_CALL because the failure path has an extra duty: a
// nonzero freesrc hands the stream over even when loading fails, so it must be closed here or it
// would leak.
ENG_FORWARDER SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
    if (!image().load()) {
        if (src && freesrc) SDL_RWclose(src);
        // Set after the close, so that an error raised by closing the stream cannot replace this
        // text.
        return failWithNull<SDL_Surface>();
    }
    // The slot is read only once load() has succeeded. Inside decltype the name IMG_Load_RW
    // supplies just the function's type, so this does not call the forwarder again.
    return reinterpret_cast<decltype(&IMG_Load_RW)>(image().slot(kImgLoadRW))(src, freesrc);
}
ENG_FORWARDER int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    return ENG_LATE_CALL(image(), kImgSavePNG, IMG_SavePNG, failWith(-1), surface, file);
}
#endif
