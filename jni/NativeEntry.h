// The entry points the platform calls: library load and renderer start.
//
// On a phone the Java side calls them through JNI; the desktop host and the
// tests call the plain functions directly.
#pragma once

/// Library-load step: nothing engine-side exists yet. Safe to call again.
void whiskerby_onLoad();

/// The renderer's initialisation with the frame size in pixels. The first
/// call of the process creates and runs the application; every later call
/// (the GL context was re-created) only restores GL state and posts
/// "event_come_to_foreground".
void whiskerby_rendererInit(int widthPx, int heightPx);

/// Desktop host and tests, before the first renderer call: the screen the
/// launch runs in place of the splash. "design" is the drawing screen; an
/// empty name (or null) the splash. False, and the splash, for any other.
bool whiskerby_setFirstScreen(const char* name);

/// The application object, or nullptr before the first renderer call.
class GameApplication* whiskerby_application();

/// Forgets the application (tests that boot the game again in one process).
void whiskerby_resetForTests();
