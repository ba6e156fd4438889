// The data coder's one streamed write and one streamed read of a binary file, byte-coded or plain. A write goes
// to a temporary file that endWrite renames over the target, so the old file stays whole until the write is
// complete; a write left open when the next one starts is dropped (logged) and its old file kept.
//
// Threads: engine thread only (DataCoder's streamed file operations).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class CodedFileStream {
 public:
  CodedFileStream() = default;
  // Closes what is still open; an unfinished write leaves its temporary file for the start-up clean-up.
  ~CodedFileStream();
  CodedFileStream(const CodedFileStream&) = delete;
  CodedFileStream& operator=(const CodedFileStream&) = delete;

  // False (nothing open) when the temporary file cannot be made.
  bool startWrite(const std::string& path, bool coded);
  // Appends the bytes (coded when the write is); a failed write is remembered for endWrite.
  void write(const void* bytes, std::size_t length);
  // Flushes to disk and renames into place; false when nothing was open or any step failed (the old file stays).
  bool endWrite();

  // The file's size; 0 (nothing open) when it is missing or empty. Ends a read still open first.
  std::size_t startRead(const std::string& path, bool coded);
  // Reads up to n bytes into buffer (decoded when the read is coded); the bytes read.
  std::size_t read(void* buffer, std::size_t n);
  // False when no read was open.
  bool endRead();

 private:
  struct Write {
    std::FILE* file = nullptr;
    std::string path;
    std::string tempPath;
    bool coded = false;
    bool failed = false;
  };

  void dropOpenWrite();
  static long sizeOf(std::FILE* file);

  Write m_write;
  std::FILE* m_read = nullptr;
  bool m_readCoded = false;
};
