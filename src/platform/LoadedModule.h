#pragma once

#include <QLibrary>
#include <QString>
#include <mutex>

namespace quillane {

// A module of ours opened with its first use, so the libraries behind it are neither linked
// nor resident before something needs them. Found where the install put it (lib/quillane/
// beside the program's bin/), beside the program, else where the build put it.
class LoadedModule {
public:
    LoadedModule(const QString& fileName, const QString& builtPath);

    // The module's function of that name; nullptr (and a log line) when the module or the
    // function cannot be found. Safe from any thread.
    void* resolve(const char* name);
    // resolve() as a function of that type.
    template <typename Function> Function* function(const char* name) {
        return reinterpret_cast<Function*>(resolve(name));
    }
    // Whether an earlier resolve() opened the module.
    bool isLoaded();
    // Closes the module, so that the libraries only it brought leave memory too; the next
    // resolve() opens it again. Only for a caller that holds none of its functions and nothing
    // it made. Libraries with GNU unique symbols (ZXing) stay whatever is asked.
    void unload();

    // Where a file of ours that the install puts beside the modules is found: in lib/quillane/
    // beside the program's bin/, beside the program, else at `builtPath`.
    static QString locate(const QString& fileName, const QString& builtPath);

private:
    std::mutex mutex_;
    QLibrary library_;
    bool pathChosen_ = false;
    QString fileName_;
    QString builtPath_;
};

} // namespace quillane
