#pragma once

// The watched source's coming and going on standard error: one line when it
// goes away, with the reason, and one when it is back, never one per retry.

#include <cstdio>
#include <string>

#include "source/live_source.h"

class OutageReport : public frame_source::OutageListener {
  public:
    explicit OutageReport(std::FILE* messages) : messages_(messages) {}

    void sourceLost(const std::string& source, const std::string& reason) override;
    void sourceLostForLonger(const std::string& source, const std::string& reason) override;
    void sourceBack(const std::string& source) override;

  private:
    std::FILE* messages_;
};
