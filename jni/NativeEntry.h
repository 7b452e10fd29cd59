// The game's native entry points as the desktop host calls them, standing in
// for the Java side.
//
// Placeholder until the game defines them: WHISKERBY_NATIVE_ENTRY_STUB tells
// the host that nothing does yet, so it runs its demo instead. Drop the
// define together with adding the definitions.
#pragma once

#define WHISKERBY_NATIVE_ENTRY_STUB 1

/// The library-load step: records the (stand-in) Java VM.
void whiskerby_onLoad();

/// The renderer's native initialisation with the frame size in pixels: the
/// first call creates and runs the application, later ones restore the
/// drawing state after the device was re-made.
void whiskerby_rendererInit(int widthPx, int heightPx);
