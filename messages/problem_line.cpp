/*
 * Writes one problem line. The subject and the reason go through printable(), but the program name
 * does not. The stream is flushed so the line appears at once even when the stream is buffered.
 */
#include "messages/problem_line.h"

#include "messages/printable.h"

void sayProblem(std::FILE* stream, const std::string& program, const std::string& subject,
                const std::string& reason) {
    std::fprintf(stream, "%s: %s: %s\n", program.c_str(), printable(subject).c_str(),
                 printable(reason).c_str());
    std::fflush(stream);
}

void sayProblem(std::FILE* stream, const std::string& program, const std::string& reason) {
    std::fprintf(stream, "%s: %s\n", program.c_str(), printable(reason).c_str());
    std::fflush(stream);
}
