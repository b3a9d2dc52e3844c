// SPDX-License-Identifier: MIT
// The services the system relies on from its platform: console, files, memory,
// display, interrupts and the frame boundary. Console and file operations
// report failure with the host's errno (0 is success) and never stop the
// program themselves; the caller decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exit_statuses.h"
#include "platform/picture_size.h"

namespace tw::platform {

// Command line: the arguments as the system receives them, from what the host
// was started with. The first is handed over as typed, at most its first 255
// characters, as DOS did; the others are never read and pass unchanged.
inline constexpr std::size_t kLongestFirstArgument = 255;
std::vector<std::string> HandOverArguments(std::vector<std::string> host_arguments);

// Console.
void PrepareConsole();
int WriteText(std::string_view text);
int EndLine();
int ReadLine(std::string& line);

// Files, opened for reading in units of one byte.
struct File {
  int descriptor = -1;
  // Set when the name found a provided file: it is read from memory.
  const std::vector<uint8_t>* provided = nullptr;
  std::size_t position = 0;
};
int OpenFile(const std::string& name, File& file);
int SeekFile(File& file, int64_t offset);
int ReadExactly(File& file, void* buffer, std::size_t count);  // short read: kStatusShortRead
int ReadUpTo(File& file, void* buffer, std::size_t count, std::size_t& got);
int AtEndOfFile(File& file, bool& at_end);
int CloseFile(File& file);

// True when the name, taken literally, is a regular file (links followed).
// Never opens the file, so a FIFO or a device cannot block.
bool IsRegularFile(const std::string& name);

// Files a host holds in memory (a replay script's own files). A relative name
// that names one of them ("./" parts and doubled slashes aside) finds it
// before the disk is asked; nothing is written to disk. The list replaces the
// one given before; an empty list leaves only the disk.
struct ProvidedFile {
  std::string name;
  std::vector<uint8_t> bytes;
};
void ProvideFiles(std::vector<ProvidedFile> files);
// The bytes a run opening this name reads, when a provided file has it;
// null when the disk has the say.
const std::vector<uint8_t>* ProvidedBytes(const std::string& name);

// Told the name of every file opened for reading, as it was asked for (a
// recording notes what the run read). An empty function stops it.
void ObserveFileOpens(std::function<void(const std::string& name)> observer);

// Memory for the off-screen screens; nullptr when it cannot be had.
uint8_t* AllocateBlock(std::size_t size);
void FreeBlock(uint8_t* block);

// Display: the 320 x 200 x 256 mode's frame buffer and palette registers.
inline constexpr std::size_t kFrameBufferBytes = kScreenBytes;
inline constexpr std::size_t kPaletteRegisterBytes = 768;
uint8_t* FrameBuffer();
// Each register keeps the low six bits of each component, as the hardware does.
void ProgramPaletteRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
const uint8_t* PaletteRegisters();
void EnterGraphicsMode();  // clears the frame buffer
void LeaveGraphicsMode();

// Interrupts. A handler receives the byte its device delivered.
using InterruptHandler = void (*)(uint8_t byte);
enum class Irq { kKeyboard, kMouse };
InterruptHandler GetVector(Irq irq);
void SetVector(Irq irq, InterruptHandler handler);
void DisableInterrupts();
void EnableInterrupts();
// Called by hosts: runs the handler for the byte at once with interrupts
// disabled, or, while the system holds interrupts off, as soon as it enables
// them again. Bytes are delivered once each and in order.
void RaiseInterrupt(Irq irq, uint8_t byte);
void ResetMouseDriver();
void DiscardTypedKeys();

// The loop calls this at the start of every frame.
void FrameBoundary();

// A machine as it is switched on, so a test starts from a fresh one: video
// memory and palette registers zero; no handler in either vector, no byte
// waiting, interrupts enabled.
void ResetVideoMemory();
void ResetInterrupts();

}  // namespace tw::platform
