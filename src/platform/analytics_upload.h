// Sends the analytics store to the operator's collector. The store itself is the queue: every
// row has an id that only rises, which is the row's sequence number, and the highest id the
// collector has confirmed is kept beside the rows. A batch is marked sent only after the
// collector answered that it stored it, so a killed game sends the rest (and perhaps that batch
// again, which the collector drops as already stored) on its next start; nothing is lost.
//
// Each store has its own install id: 32 random hexadecimal digits made with the store, never
// anything read from the device.
//
// Settings: "analyticsUploadUrl" (the collector's batch address, e.g.
// http://127.0.0.1:8600/v1/events; empty: nothing is sent), "analyticsUploadBatch" (rows per
// batch, default 200), "analyticsUploadIntervalSeconds" (default 5).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace engine::Analytics {

// The install id kept in an open store, made in the same transaction that finds it missing (so
// two first uses cannot make two); empty when it cannot be read or written.
std::string EnsureInstallId(sqlite3* db);

class Uploader {
public:
    struct Config {
        std::filesystem::path storeFile;
        std::string url;
        std::string appVersion;
        int batchSize = 200;
        double intervalSeconds = 5;
        double timeoutSeconds = 5;
        double maxBackoffSeconds = 120;
    };
    enum class Result {
        Sent,            // a batch was stored by the collector and marked sent
        NothingToSend,   // every row is marked sent
        NetworkError,    // no answer: try again after a pause
        Throttled,       // 429: try again after the collector's Retry-After
        Refused,         // another 4xx or 5xx: try again after a pause
        StoreError,      // the store could not be read
    };

    explicit Uploader(Config config);
    ~Uploader();  // Stop()
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // One batch, now, on the calling thread.
    Result UploadOnce();
    // Rows not yet confirmed by the collector.
    int64_t PendingRows();
    // The pause before the next try after `failures` failures in a row: doubling from the
    // interval up to the cap, with a random part so many phones do not retry in step.
    double BackoffSeconds(int failures) const;

    // A worker thread that sends every interval, backing off after failures.
    void Start();
    // Stops the worker; first tries to send what is left (a few batches, each within the
    // timeout), so a game closed normally leaves nothing behind.
    void Stop();

private:
    void Run();
    std::optional<double> retryAfter_;  // from the last 429

    Config config_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
};

// The game's uploader, started from the settings when an address is set; nullptr otherwise.
void StartUploaderFromSettings(const std::filesystem::path& storeFile);
void StopUploader();

}  // namespace engine::Analytics
