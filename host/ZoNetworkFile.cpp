// ZoNetworkFile: the download queue on the engine thread, the transfer on a worker thread
// with libcurl's easy interface, and the steps handed back to the engine thread.
// Depends on: host/ZoNetworkFile.h, host/ZrJniHelper.h; core/ZoFile.h, core/ZoSystem.h,
// core/ZoPoolAllocator.h; messaging/ZoMessageDispatch.h, messaging/EZoMessageId.h; the
// engine's Director and file utilities; libcurl.
#include "host/ZoNetworkFile.h"

#include "core/ZoFile.h"
#include "core/ZoPoolAllocator.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "host/ZrJniHelper.h"
#include "messaging/EZoMessageId.h"
#include "messaging/ZoMessageDispatch.h"

#include <curl/curl.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs HTTP downloads with the queue on the engine thread and one worker thread for each running
// transfer. addTask queues a task, startNextTask checks its path, and processHttpGet builds the
// record and the SWorker and starts runWorker. The worker asks with HEAD, fetches into a temporary
// file and renames it into place, sending its messages through handToEngineThread. completeTask
// then joins the thread, frees the task's memory and lets finishFile start the next task. The task
// maps are used without a lock, so they must stay on the engine thread; the stop flag and total
// size cross threads through the record.
int ZoNetworkFile::_nFileIDCounter = 0;

namespace {
constexpr uint32_t kZipSignature = 0x04034b50u;
constexpr int kErrorFailed = CURLE_HTTP_RETURNED_ERROR;   // 22
constexpr int kErrorStopped = CURLE_ABORTED_BY_CALLBACK;  // 42
constexpr long kStateStarting = 3, kStateFailed = 4, kStateStopped = 5, kStateFinished = 6, kStateUnpacking = 7;
constexpr long kMaxRedirects = 10;
// Only the web's own schemes, for the request and for every redirect.
const char* kProtocols = "http,https";

void* asParam(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

// Engine thread.
void post(int message, int fileId, long value) {
    ZoMessageDispatch::shareDispatch()->postMessage(message, asParam(fileId), asParam(value));
}

// Every step of a task takes this one path to the engine thread, so the steps keep their
// order: through the host's main thread when a host runs the library, else straight into
// the engine's queue (there is no host to bounce through on the desktop without a JVM and
// in tests).
void handToEngineThread(std::function<void()> fn) {
    if (ZrJniHelper::getJavaVM()) ZoSystem::executeInMainThread(fn, false);
    else eng::Director::getInstance()->runOnEngineThread(std::move(fn));
}

void postFromWorker(int message, int fileId, long value) {
    handToEngineThread([=] { post(message, fileId, value); });
}

// Claims all the bytes it was given, because libcurl takes a smaller count for a write error.
// Without a write function the headers would go to standard output.
size_t discardHeaders(char*, size_t size, size_t count, void*) { return size * count; }

int onCurlTransferInfo(void* record, curl_off_t total, curl_off_t now, curl_off_t upTotal, curl_off_t upNow) {
    return ZoNetworkFile::onCurlProgress(record, double(total), double(now), double(upTotal), double(upNow));
}

// The character after the prefix must be a slash: with root "/data/app", "/data/app/x" is inside
// but "/data/app2/x" is not, although it starts with the same text.
bool insideFolder(const std::string& real, const std::string& root) {
    return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
}

// Empty when the path does not resolve. realpath needs the whole path to exist, which is why
// resolveTargetPath tries shorter and shorter paths for a file not yet made.
std::string realPathOf(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Global set-up has to be over before a worker uses libcurl, so the constructor calls this. The
// flag lets several ZoNetworkFile objects share the one set-up.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

// What the worker needs, made on the engine thread before it starts; the texts are copies.
struct ZoNetworkFile::SWorker {
    SDownloadRecord* record = nullptr;
    CURL* head = nullptr;
    CURL* get = nullptr;
    char* errorBuffer = nullptr; // CURL_ERROR_SIZE bytes from the pool
    std::string url;
    std::string target;
    std::string tempPath;
    time_t localTime = 0;
    bool unpackZip = false;
    bool excludeFromBackup = false;
    long connectionTimeOut = 0;
    long transferTimeOut = 0;
    unsigned long long sizeLimit = 0; // for a body whose length HEAD did not announce
    std::thread thread;
};

namespace {
// The worker step: 0 on success, else the error that ends the task.
int transfer(ZoNetworkFile::SWorker& job);
} // namespace

ZoNetworkFile::ZoNetworkFile() { initCurlOnce(); }

ZoNetworkFile::~ZoNetworkFile() {
    // The flags are all set before the first join, so the transfers wind down together and not one
    // after another.
    for (auto& entry : m_workers)
        entry.second->record->stopRequested = true;
    for (auto& entry : m_workers) {
        if (entry.second->thread.joinable()) entry.second->thread.join();
        // The completeTask step may still be waiting in the engine's queue. It frees the job and
        // the record later, and a null owner keeps it from touching this destroyed object.
        entry.second->record->owner = nullptr;
    }
}

int ZoNetworkFile::addTask(const SFileTaskInfo& task) {
    // A URL that is still waiting keeps its first id and its first settings, local path included.
    // Running tasks are not compared, so the same URL gets a new id then.
    for (const auto& pending : m_pendingTasks)
        if (pending.second.url == static_cast<const char*>(task.url)) return pending.first;
    const int id = ++_nFileIDCounter;
    m_pendingTasks[id] = task;
    startNextTask();
    return id;
}

void ZoNetworkFile::stopExecute(int id) {
    // A waiting task is dropped at once and without a message. A running one is only flagged; it
    // ends when libcurl next calls the progress function, and its state message follows from
    // completeTask.
    if (m_pendingTasks.erase(id) != 0) return;
    auto running = m_runningTasks.find(id);
    if (running != m_runningTasks.end()) running->second.stopFlag->store(true);
}

bool ZoNetworkFile::isInQueue(int id) const { return m_pendingTasks.count(id) != 0; }

bool ZoNetworkFile::isRuning(int id) const { return m_runningTasks.count(id) != 0; }

// Stays 0 until the HEAD request has answered and transfer has stored the size, and is 0 again
// once the task is no longer running.
unsigned ZoNetworkFile::getRunningFileSize(int id) const {
    auto running = m_runningTasks.find(id);
    return running == m_runningTasks.end() ? 0u : running->second.totalSize->load();
}

void ZoNetworkFile::setConnectionTimeOut(int seconds) {
    // Zero is allowed and means that setCommonOptions leaves libcurl's own connection limit in
    // force. A running task keeps the value copied into its job.
    if (seconds >= 0) m_nConnectionTimeOut = seconds;
}

void ZoNetworkFile::setTransferTimeOut(int seconds) {
    // Zero is refused because libcurl reads it as no limit at all, and a silent server could then
    // hold a running slot for ever.
    if (seconds > 0) m_nTransferTimeOut = seconds;
}

// Read at the next startNextTask: a lower limit does not stop running transfers, and a higher one
// does not start a waiting task by itself.
void ZoNetworkFile::setMaxRunningTaskNumber(int n) { m_nMaxRunningTasks = n; }

void ZoNetworkFile::setSizeLimit(unsigned long long bytes) {
    if (bytes > 0) m_nSizeLimit = bytes;
}

unsigned long long ZoNetworkFile::getSizeLimit() const { return m_nSizeLimit; }

void ZoNetworkFile::startNextTask() {
    if (m_pendingTasks.empty() || static_cast<int>(m_runningTasks.size()) >= m_nMaxRunningTasks) return;
    for (auto it = m_pendingTasks.begin(); it != m_pendingTasks.end();) {
        if (m_runningTasks.count(it->first) != 0) {
            ++it;
            continue;
        }
        const int id = it->first;
        SFileTaskInfo task = it->second;
        // Checked before any folder is made: a refused path must not create one either.
        const std::string target = resolveTargetPath(task.localPath);
        if (target.empty() || ZoFile::isReservedFile(target)) {
            it = m_pendingTasks.erase(it);
            refuseTask(id, task.localPath, !target.empty());
            continue;
        }
        ZoFile::createDirectory(ZoString(target.substr(0, target.rfind('/')).c_str()));
        if (task.requestType == 0) processHttpGet(id, task);
        m_pendingTasks.erase(id);
        return;
    }
}

void ZoNetworkFile::refuseTask(int id, const char* localPath, bool reserved) {
    if (reserved)
        ZoSystem::log("download refused: '%s' is one of the game's own files, file-id:%d", localPath, id);
    else
        ZoSystem::log("download refused: '%s' does not resolve to a file inside the writable folder, file-id:%d",
                      localPath, id);
    post(kZoMsgDownloadStateChanged, id, kStateFailed);
}

bool ZoNetworkFile::processHttpGet(int id, SFileTaskInfo& task) {
    const std::string target = resolveTargetPath(task.localPath);
    if (target.empty() || ZoFile::isReservedFile(target)) {
        refuseTask(id, task.localPath, !target.empty());
        return false;
    }
    SDownloadRecord* record = ZoPoolAllocator::newObject<SDownloadRecord>();
    if (!record) {
        ZoSystem::log("download: no memory for the record of file-id:%d", id);
        return false;
    }
    record->owner = this;
    record->fileId = id;
    // A name of its own, made exclusively: two tasks to one target never share a file, and
    // a link planted beside the target cannot redirect the write.
    std::string tempPath;
    const int fd = eng::FileUtils::createUniqueFile(target + ".tmp-", tempPath);
    record->tempFile = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    m_runningTasks[id] = SRunningFileInfo{&record->stopRequested, &record->totalSize};
    if (!record->tempFile) {
        ZoSystem::log("download: cannot create a temporary file beside %s: %s, file-id:%d", target.c_str(),
                      std::strerror(errno), id);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(tempPath.c_str());
        }
        m_runningTasks.erase(id);
        ZoPoolAllocator::deleteObject(record);
        return false;
    }

    struct stat st;
    SWorker* job = ZoPoolAllocator::newObject<SWorker>();
    if (job) {
        job->record = record;
        job->head = curl_easy_init();
        job->get = curl_easy_init();
        job->errorBuffer = static_cast<char*>(ZoPoolAllocator::allocate(CURL_ERROR_SIZE));
        job->url = static_cast<const char*>(task.url);
        job->target = target;
        job->tempPath = tempPath;
        job->localTime = ::stat(target.c_str(), &st) == 0 ? st.st_mtime : 0;
        job->unpackZip = task.unpackZip;
        job->excludeFromBackup = task.excludeFromBackup;
        job->connectionTimeOut = m_nConnectionTimeOut;
        job->transferTimeOut = m_nTransferTimeOut;
        job->sizeLimit = m_nSizeLimit;
        if (job->errorBuffer) job->errorBuffer[0] = '\0';
        if (job->head && job->get && job->errorBuffer) {
            try {
                job->thread = std::thread(&ZoNetworkFile::runWorker, job);
            } catch (const std::system_error& e) {
                ZoSystem::log("download: no worker thread for file-id:%d: %s", id, e.what());
            }
        }
    }
    if (!job || !job->thread.joinable()) {
        if (job) {
            curl_easy_cleanup(job->head);
            curl_easy_cleanup(job->get);
            if (job->errorBuffer) ZoPoolAllocator::deallocate(job->errorBuffer, CURL_ERROR_SIZE);
            ZoPoolAllocator::deleteObject(job);
        }
        ZoSystem::log("download: cannot start the transfer of file-id:%d", id);
        std::fclose(record->tempFile);
        ::unlink(tempPath.c_str());
        m_runningTasks.erase(id);
        ZoPoolAllocator::deleteObject(record);
        return false;
    }
    m_workers[id] = job;
    return true;
}

// Erasing the running entry first frees the slot; otherwise startNextTask would still count this
// task against the limit and might start nothing.
void ZoNetworkFile::finishFile(int id) {
    m_runningTasks.erase(id);
    m_pendingTasks.erase(id);
    startNextTask();
}

size_t ZoNetworkFile::onCurlWrite(void* data, size_t size, size_t count, void* record) {
    SDownloadRecord* rec = static_cast<SDownloadRecord*>(record);
    const size_t length = size * count;
    if (rec->received == 0 && length > 3) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        const uint32_t first = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        rec->isZip = first == kZipSignature;
    }
    // More than was announced (or, with nothing announced, than the limit) is refused: 0
    // makes libcurl end the transfer with an error.
    if (length > rec->limit - rec->bytesSoFar) {
        rec->overLimit = true;
        return 0;
    }
    postFromWorker(kZoMsgDownloadProgress, rec->fileId, static_cast<long>(length));
    // A short write makes libcurl end the transfer with an error: a full disk is a failure.
    const size_t written = rec->tempFile ? std::fwrite(data, 1, length, rec->tempFile) : 0;
    rec->bytesSoFar += written;
    rec->received += static_cast<unsigned>(written);
    return written;
}

int ZoNetworkFile::onCurlProgress(void* record, double, double, double, double) {
    // A value other than 0 makes libcurl end the request with CURLE_ABORTED_BY_CALLBACK, which
    // completeTask reports as stopped.
    return static_cast<SDownloadRecord*>(record)->stopRequested ? 1 : 0;
}

// Returns the full path of a file inside the writable folder, or "" to refuse. It accepts a
// relative path or an absolute one that starts with that folder, first checks the text, then what
// the links on disk lead to.
std::string ZoNetworkFile::resolveTargetPath(const char* localPath) {
    const std::string writable = eng::FileUtils::getInstance()->getWritablePath(); // ends with "/"
    const std::string path = localPath ? localPath : "";
    std::string relative;
    if (path.compare(0, writable.size(), writable) == 0) relative = path.substr(writable.size());
    else if (!path.empty() && path[0] == '/') return "";
    else relative = path;
    if (relative.empty() || relative.back() == '/') return "";
    for (size_t start = 0;;) {
        const size_t slash = relative.find('/', start);
        // Compares whole path parts: "a/../b" is refused, while "a..b/c" passes because no part
        // equals "..".
        if (relative.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return "";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const std::string target = writable + relative;

    // The deepest part of the path that exists, links followed, must lie in the folder.
    const std::string root = realPathOf(writable);
    if (root.empty()) return "";
    std::string probe = target;
    for (;;) {
        // For "/w/a/b.bin" with nothing below "/w" yet, the probes are "/w/a/b.bin", "/w/a" and
        // "/w". The last resolves to the root itself, which insideFolder accepts.
        const std::string real = realPathOf(probe);
        if (!real.empty()) return insideFolder(real, root) ? target : "";
        struct stat st;
        // Something there that does not resolve (a dangling link, say) is not walked past.
        if (::lstat(probe.c_str(), &st) == 0) return "";
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0) return "";
        probe.erase(slash);
    }
}

void ZoNetworkFile::runWorker(SWorker* job) {
    const int error = transfer(*job);
    // The job must not be touched after this line: completeTask may already be at work on it and
    // deletes it once this thread has ended.
    handToEngineThread([job, error] { completeTask(job, error); });
}

// Runs on the engine thread as the single end of a started task, whether it succeeded, failed or
// was stopped. The join comes first because destroying a joinable std::thread ends the process.
void ZoNetworkFile::completeTask(SWorker* job, int error) {
    // The worker's last act was to hand this over; its thread is ending.
    if (job->thread.joinable()) job->thread.join();
    SDownloadRecord* record = job->record;
    const int id = record->fileId;
    if (error != 0) {
        ZoSystem::log("download http-get file failed:'%s' error-code:%d file-id:%d", job->errorBuffer, error, id);
        // transfer sets tempFile to null when it closes the file. A file still open here means
        // that it returned early, so its remains are removed now.
        if (record->tempFile) {
            std::fclose(record->tempFile);
            record->tempFile = nullptr;
            ::unlink(job->tempPath.c_str());
        }
    }
    // The handles go before the error buffer, because the GET handle holds a pointer to it until
    // it is cleaned up.
    curl_easy_cleanup(job->head);
    curl_easy_cleanup(job->get);
    ZoPoolAllocator::deallocate(job->errorBuffer, CURL_ERROR_SIZE);
    post(kZoMsgDownloadStateChanged, id,
         error == 0 ? kStateFinished : (error == kErrorStopped ? kStateStopped : kStateFailed));
    // Taken out before the record is deleted. It is null when the ZoNetworkFile was destroyed
    // first, and then no next task is started.
    ZoNetworkFile* owner = record->owner;
    ZoPoolAllocator::deleteObject(record);
    ZoPoolAllocator::deleteObject(job);
    if (owner) {
        owner->m_workers.erase(id);
        owner->finishFile(id);
    }
}

namespace {
// Options shared by both requests: no signals, the web's schemes only, the time limits and
// the stop flag. HEAD gets them too, so a server that never answers it cannot hold the
// queue for ever and a stop is heard there as well.
CURLcode setCommonOptions(CURL* h, ZoNetworkFile::SWorker& job) {
    CURLcode rc = curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kProtocols);
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
#else
    (void)kProtocols;
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_TIMEOUT, job.transferTimeOut);
    // 0 asks libcurl for its own default.
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, job.connectionTimeOut);
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_URL, job.url.c_str());
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onCurlTransferInfo);
    if (rc == CURLE_OK) rc = curl_easy_setopt(h, CURLOPT_XFERINFODATA, job.record);
    return rc;
}

void closeAndRemove(ZoNetworkFile::SDownloadRecord* record, const std::string& path) {
    std::fclose(record->tempFile);
    record->tempFile = nullptr;
    ::unlink(path.c_str());
}

int transfer(ZoNetworkFile::SWorker& job) {
    ZoNetworkFile::SDownloadRecord* record = job.record;
    const int id = record->fileId;

    CURLcode rc = setCommonOptions(job.head, job);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.head, CURLOPT_HEADER, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.head, CURLOPT_NOBODY, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.head, CURLOPT_FILETIME, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.head, CURLOPT_WRITEFUNCTION, &discardHeaders);
    if (rc == CURLE_OK) rc = curl_easy_perform(job.head);
    curl_off_t length = -1;
    if (rc == CURLE_OK) rc = curl_easy_getinfo(job.head, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (rc != CURLE_OK) return rc;
    if (length == 0) return kErrorFailed;

    // -1: HEAD announced no length; the body is then held to the caller's limit.
    const unsigned total = length > 0 ? static_cast<unsigned>(length) : 0u;
    record->limit = length > 0 ? static_cast<unsigned long long>(length) : job.sizeLimit;
    record->totalSize = total;
    handToEngineThread([id, total] {
        post(kZoMsgDownloadStateChanged, id, kStateStarting);
        post(kZoMsgDownloadDataFinished, id, static_cast<long>(total));
    });
    curl_off_t fileTime = -1;
    rc = curl_easy_getinfo(job.head, CURLINFO_FILETIME_T, &fileTime);
    if (rc != CURLE_OK) return rc;

    if (job.localTime > 0 && curl_off_t(job.localTime) == fileTime) {
        postFromWorker(kZoMsgDownloadProgress, id, static_cast<long>(total));
        closeAndRemove(record, job.tempPath);
        return 0;
    }

    rc = setCommonOptions(job.get, job);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.get, CURLOPT_ERRORBUFFER, job.errorBuffer);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.get, CURLOPT_FOLLOWLOCATION, 1L);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.get, CURLOPT_MAXREDIRS, kMaxRedirects);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.get, CURLOPT_WRITEFUNCTION, &ZoNetworkFile::onCurlWrite);
    if (rc == CURLE_OK) rc = curl_easy_setopt(job.get, CURLOPT_WRITEDATA, record);
    if (rc != CURLE_OK) return rc;
    const CURLcode performed = curl_easy_perform(job.get);
    long response = 0;
    rc = curl_easy_getinfo(job.get, CURLINFO_RESPONSE_CODE, &response);
    if (rc != CURLE_OK) return rc;

    if (performed != CURLE_OK || response != 200) {
        if (record->overLimit)
            std::snprintf(job.errorBuffer, CURL_ERROR_SIZE, "the body is longer than the %llu bytes %s",
                          record->limit, length > 0 ? "announced" : "allowed");
        closeAndRemove(record, job.tempPath);
        return performed == CURLE_ABORTED_BY_CALLBACK ? kErrorStopped : kErrorFailed;
    }
    // A close that fails may have lost the tail of the file: not a finished download.
    const bool flushed = std::fflush(record->tempFile) == 0;
    const bool closed = std::fclose(record->tempFile) == 0;
    record->tempFile = nullptr;
    if (!flushed || !closed || std::rename(job.tempPath.c_str(), job.target.c_str()) != 0) {
        std::snprintf(job.errorBuffer, CURL_ERROR_SIZE, "cannot put the file in place: %s", std::strerror(errno));
        ::unlink(job.tempPath.c_str());
        return kErrorFailed;
    }
    // An unknown server time (-1) leaves the file's own times.
    if (fileTime >= 0) {
        const struct timespec times[2] = {{static_cast<time_t>(fileTime), 0}, {static_cast<time_t>(fileTime), 0}};
        ::utimensat(AT_FDCWD, job.target.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    const ZoString target(job.target.c_str());
    const size_t zip = job.target.find(".zip");
    if (job.unpackZip && record->isZip && zip != std::string::npos && zip + 4 == job.target.size()) {
        postFromWorker(kZoMsgDownloadStateChanged, id, kStateUnpacking);
        // A refused archive unpacks nothing (the unpacker is all or nothing) and is deleted:
        // the task leaves nothing behind and fails.
        if (!ZoFile::uncompressFile(target, false, ZoString(), job.excludeFromBackup)) {
            ::unlink(job.target.c_str());
            std::snprintf(job.errorBuffer, CURL_ERROR_SIZE, "the archive could not be unpacked");
            return kErrorFailed;
        }
    }
    if (job.excludeFromBackup) ZoSystem::disableBackupToRemote(target);
    return 0;
}
} // namespace
