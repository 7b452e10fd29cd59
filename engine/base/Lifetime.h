// Which engine singletons live for the whole process, and why. Nothing to
// include: this is the one place it is written down.
//
// Layers: engine/base (this folder: Ref, RefPtr and the autorelease pool,
// Log, geometry, codecs, the task queue, property lists) includes nothing of
// the engine above it; core (nodes, textures) and actions build on base;
// services (director, scheduler, dispatchers, settings, sound, HTTP) and the
// SDL backend on those.
//
// Made on first use and never destroyed (leaked on purpose): a node's
// destructor calls into them, and nodes may still be alive when the process
// ends (held by the scene stack, a game static or the pool):
//   AutoreleasePool, Scheduler, ActionManager, TouchDispatcher,
//   KeypadDispatcher, Director (it holds the scene stack), TextureCache (its
//   preload worker may still wait; an exit handler stops it before the
//   task queue and FileUtils it uses go).
//
// Function statics, destroyed after main() returns: nothing calls them from
// a destructor, and the host shuts the ones with resources down itself
// (Settings closed, sound backend uninstalled, renderer detached):
//   Log state, FileUtils, Settings, Audio, HttpClient, GLView, the render
//   thread's TaskQueue, SpriteFrameCache, AnimationCache, NotificationCenter,
//   the language override, the random source, the message-box recorder and
//   the backend hooks (picture decoder, text renderer).
#pragma once
