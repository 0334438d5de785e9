#pragma once

#include <string>

namespace model::utils {

// The product category id from the bundle's "conf/version.xml", read once; the
// account requests send it as "softid" and "cat".
class VersionData {
  public:
    static constexpr const char* FILE = "conf/version.xml";

    // Reads the file on the first call. A missing or malformed file gives the
    // empty id (the requests then carry it empty) and a trace naming the file.
    static VersionData& getInstance();
    const std::string& cateid() const { return cateid_; }

  private:
    VersionData() = default;
    std::string cateid_;
};

} // namespace model::utils
