#pragma once
// Factories the engine calls to make its services (internal to the engine).
#include <eng/audio.hpp>
#include <eng/device.hpp>
#include <eng/engine.hpp>
#include <eng/particles.hpp>
#include <eng/storage.hpp>
#include <memory>
#include <string>

namespace eng::detail {

std::unique_ptr<Audio> makeAudio(Engine& engine);
std::unique_ptr<Storage> makeStorage(Engine& engine);
std::unique_ptr<Files> makeFiles(Engine& engine);
std::unique_ptr<Device> makeDevice(Engine& engine);
std::unique_ptr<Alerts> makeAlerts(Engine& engine);
std::unique_ptr<Particles> makeParticles(Engine& engine);

// Per tick hooks the engine calls: audio ends and callbacks, fades, alert drawing and input.
// At the start of a tick: the plays that have ended free their channels and post
// their callbacks, which the tick then runs.
void endAudioPlays(Audio& audio);
// At the end of a tick: plays stopped during it, decodes taken over, fades.
void updateAudio(Audio& audio);
void drawAlerts(Alerts& alerts, RenderContext& rc);
// Returns true when an alert took the touch.
bool alertsTouch(Alerts& alerts, TouchEvent& event);
// Returns true when an alert took the key (the back key closes the front alert).
bool alertsKey(Alerts& alerts, const KeyEvent& event);

// Writes a whole file in one piece: beside it first, then renamed over it, so
// that a failed write (a full disk, a folder that refuses it) leaves no part of a
// file and the old one as it was. False, with *error saying why, on failure;
// a folder or a device in the file's place is refused.
bool writeWhole(const std::string& path, const std::string& bytes, std::string* error);

// Why a whole file could not be read into text (kind None: it was).
struct ReadTrouble {
    enum Kind { None, Missing, Unreadable, Folder, NotAFile, TooLarge } kind = None;
    std::string error;  // the system's words, for Missing and Unreadable
};
// Reads a whole file that is a plain file (or a pipe, read to its end, where
// pipes is set), of at most `most` bytes. Without pipes it is opened without
// waiting, so that a pipe or a device in its place cannot block the caller.
ReadTrouble readWhole(const std::string& path, std::string& text, bool pipes, size_t most);

}  // namespace eng::detail
