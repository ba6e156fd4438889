// Whole files as bytes, for tests that write a file by hand or check what code wrote.
#pragma once

#include <string>

namespace kri_test {

// The bytes of the file at path. A file that cannot be opened fails the test, naming it, and gives "".
std::string readFile(const std::string& path);

// Replaces the file at path with bytes, making its folders first. A failure fails the test, naming the file.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace kri_test
