#include "platform/web/PersistedFiles.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>

namespace platform::web {

namespace {

// The page's flush: FS.syncfs(false), one at a time, again after the running
// one when more commits came meanwhile (web/plix-page.js).
EM_JS(void, plix_web_flush_files, (), {
    if (Module["plixFlush"]) Module["plixFlush"]();
});

sqlite3_vfs gVfs;
sqlite3_vfs* gBase = nullptr;
// The base VFS's method tables, each with its sync wrapped, by original table.
std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> gWrapped;
std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> gOriginal;
bool gFlushQueued = false;
FlushCounts gCounts;

void flushNow(void*) {
    gFlushQueued = false;
    ++gCounts.flushes;
    plix_web_flush_files();
}

int syncThenFlush(sqlite3_file* file, int flags) {
    const sqlite3_io_methods* original = gOriginal.at(file->pMethods);
    int rc = original->xSync(file, flags);
    ++gCounts.syncs;
    // After the commit has ended: the callback runs once this call returns to
    // the browser, never inside a transaction.
    if (rc == SQLITE_OK && !gFlushQueued) {
        gFlushQueued = true;
        emscripten_async_call(flushNow, nullptr, 0);
    }
    return rc;
}

int openWrapped(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    int rc = gBase->xOpen(gBase, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    const sqlite3_io_methods* original = file->pMethods;
    auto& wrapped = gWrapped[original];
    if (!wrapped) {
        wrapped = std::make_unique<sqlite3_io_methods>(*original);
        wrapped->xSync = syncThenFlush;
        gOriginal[wrapped.get()] = original;
    }
    file->pMethods = wrapped.get();
    return rc;
}

}  // namespace

void flushAfterEveryCommit() {
    if (gBase) return;
    sqlite3_initialize();
    gBase = sqlite3_vfs_find(nullptr);
    if (!gBase) return;
    gVfs = *gBase;
    gVfs.zName = "plix-flushing";
    gVfs.pNext = nullptr;
    gVfs.xOpen = openWrapped;
    sqlite3_vfs_register(&gVfs, 1);
}

FlushCounts flushCounts() { return gCounts; }

}  // namespace platform::web
