// ZoNetworkFile: downloads files over HTTP into the writable folder. Tasks wait in a queue
// under ids handed out from 1 for the life of the process; a bounded number run at a time,
// each on a worker thread of its own, and every step is posted on the message dispatch with
// the file id as param1: 53 (state: 3 size known, 7 unpacking, then 4 failed, 5 stopped or
// 6 finished), 54 (bytes of a chunk, or the total when the file is already up to date) and
// 55 (the total size, right after 53 with 3).
// A transfer asks HEAD first (size and file time), skips a file whose time matches, else
// streams the body into a temporary file of its own ("<target>.tmp-" and six letters),
// renames it into place and may unpack a zip archive. A body longer than HEAD announced (or,
// with nothing announced, than the size limit) fails, redirects are followed at most 10
// times, and an archive that cannot be unpacked whole fails the task and is deleted.
// Depends on: core/ZoString.h, core/ZoSTLAllocator.h, core/ZoPoolAllocator.h, core/ZoFile.h,
// core/ZoSystem.h; messaging/ZoMessageDispatch.h; the engine's Director (the run-on-engine-
// thread queue) and file utilities; host/ZrJniHelper.h; libcurl's easy interface.
//
// NOTE: every member function runs on the engine thread, apart from the two libcurl
// callbacks, which run on the worker. The worker shares only the download record with the
// engine thread (atomic sizes and stop flag); its texts are plain copies.
// NOTE: a target must resolve inside the writable folder. A local path that leaves it
// (a ".." component, an absolute path elsewhere, a symbolic link out), or that names one of
// the game's own files at the top of the folder (ZoFile::isReservedFile), ends the task with
// state 4 and one log line, and nothing is written.
#pragma once

#include "core/ZoSTLAllocator.h"
#include "core/ZoString.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

class ZoNetworkFile {
public:
    struct SFileTaskInfo {
        bool unpackZip = false;         // unpack a finished zip archive beside it
        bool excludeFromBackup = false; // keep the file (and what it unpacks to) out of backups
        int requestType = 0;            // 0: HTTP GET; no other type is processed
        ZoString url;
        ZoString localPath; // under the writable folder; a relative path is taken from it
        ZoString reserved1;
        ZoString reserved2;
    };

    // One per running task, zero-filled, from the pool. The worker writes the sizes and the
    // zip flag; the engine thread sets the stop flag.
    struct SDownloadRecord {
        ZoNetworkFile* owner = nullptr; // null once the downloader is gone
        int fileId = 0;
        FILE* tempFile = nullptr; // open on the temporary path while the transfer runs
        std::atomic<unsigned> totalSize{0};
        std::atomic<unsigned> received{0};
        bool isZip = false;
        std::atomic<bool> stopRequested{false};
        // Worker only: the bytes the body may hold, and what it held so far.
        unsigned long long limit = 0;
        unsigned long long bytesSoFar = 0;
        bool overLimit = false;
    };

    struct SRunningFileInfo {
        std::atomic<bool>* stopFlag = nullptr;
        std::atomic<unsigned>* totalSize = nullptr;
    };

    ZoNetworkFile();
    // Stops the running transfers and waits for their workers. Their completions still post
    // the task's final 53 (5 once the stop reached the transfer) and free what they hold,
    // but start no further task.
    ~ZoNetworkFile();
    ZoNetworkFile(const ZoNetworkFile&) = delete;
    ZoNetworkFile& operator=(const ZoNetworkFile&) = delete;

    // The id of a pending task with the same url, else a new id for a copy of the task.
    int addTask(const SFileTaskInfo& task);
    // A pending task leaves the queue without a message; a running one ends with state 5.
    void stopExecute(int id);
    bool isInQueue(int id) const;
    bool isRuning(int id) const;
    // The total size of a running task as HEAD announced it; 0 when the id is not running.
    unsigned getRunningFileSize(int id) const;
    // Seconds to connect; 0 leaves libcurl's own. A negative value is ignored.
    void setConnectionTimeOut(int seconds);
    // Seconds a whole request may take (86400 by default). A value below 1 is ignored.
    void setTransferTimeOut(int seconds);
    void setMaxRunningTaskNumber(int n);
    // The most bytes a body may hold when HEAD announced no length (256 MiB by default); a
    // body longer than an announced length is always refused. 0 is ignored.
    void setSizeLimit(unsigned long long bytes);
    unsigned long long getSizeLimit() const;
    static constexpr unsigned long long kDefaultSizeLimit = 256ull << 20;

    void startNextTask();
    // Starts the transfer of a task; false when its temporary file cannot be created (the
    // task is then dropped without a message) or its target is refused.
    bool processHttpGet(int id, SFileTaskInfo& task);
    void finishFile(int id);

    // libcurl callbacks, on the worker thread; `record` is the task's SDownloadRecord.
    static size_t onCurlWrite(void* data, size_t size, size_t count, void* record);
    static int onCurlProgress(void* record, double, double, double, double);

    // The target of a local path: under the writable folder when it does not begin with it;
    // "" when it would resolve outside it or names no file.
    static std::string resolveTargetPath(const char* localPath);

    // What a worker holds: its record, the two easy handles, the error buffer, copies of
    // the texts and settings, and its thread.
    struct SWorker;

private:
    template <typename K, typename V>
    using PoolMap = std::map<K, V, std::less<K>, ZoSTLAllocator<std::pair<const K, V>>>;

    static void runWorker(SWorker* job);
    static void completeTask(SWorker* job, int error);
    void refuseTask(int id, const char* localPath, bool reserved);

    int m_nMaxRunningTasks = 1;
    PoolMap<int, SFileTaskInfo> m_pendingTasks;
    PoolMap<int, SRunningFileInfo> m_runningTasks;
    int m_nConnectionTimeOut = 0;
    int m_nTransferTimeOut = 86400;
    unsigned long long m_nSizeLimit = kDefaultSizeLimit;
    // The records and worker threads of the running tasks, so the destructor can stop them.
    PoolMap<int, SWorker*> m_workers;

    static int _nFileIDCounter;
};
