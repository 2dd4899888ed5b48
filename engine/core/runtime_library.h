// A shared library opened at run time (dlopen) and its functions found by name, for the system
// libraries a build uses only when they are there (libcurl, libsystemd). The first failure is
// kept as one line of error; once there is one, nothing more is bound.
#pragma once

#include <dlfcn.h>

#include <string>

namespace fg {

class RuntimeLibrary {
public:
    // `file` is the library's file name for its ABI ("libcurl.so.4"); `what` names it in the
    // error ("libcurl could not be loaded (...)").
    RuntimeLibrary(const char* file, const char* what) : mFile(file) {
        mHandle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!mHandle) {
            const char* why = dlerror();
            mError = std::string(what) + " could not be loaded (" + (why ? why : file) + ")";
        }
    }
    // Closes the library unless every function was found: those bound stay usable only then.
    ~RuntimeLibrary() {
        if (!mError.empty() && mHandle) dlclose(mHandle);
    }
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    template <class Function>
    void Bind(const char* name, Function& out) {
        if (!mError.empty()) return;
        out = reinterpret_cast<Function>(dlsym(mHandle, name));
        if (!out) mError = mFile + " has no " + name;
    }
    const std::string& error() const { return mError; }

private:
    std::string mFile;
    void* mHandle = nullptr;
    std::string mError;  // empty while all is well
};

}  // namespace fg
