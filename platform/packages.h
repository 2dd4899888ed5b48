// The device's installed apps, as Android's package manager answers for a launch intent.
#pragma once

#include <string>

namespace fg {

class PackageQuery {
public:
    virtual ~PackageQuery() = default;
    // Main thread. Whether an app with this package id is installed and can be launched.
    // Throws std::runtime_error when the query itself fails.
    virtual bool HasLaunchIntent(const std::string& packageId) = 0;
};

// A package id as Android forms it: letters, digits, '.', '_' and '-', not empty, no "..".
// Only such ids are ever looked up.
bool IsWellFormedPackageId(const std::string& packageId);

}  // namespace fg
