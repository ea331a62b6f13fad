#pragma once
// Fault injection below the project database: a SQLite VFS that passes every file operation to the
// platform's own VFS and makes the k-th of them fail with an I/O error, as a failing disk would. Installed
// as the default VFS, it serves every connection opened while it is installed, Qt SQL's included.
//
// Counted operations: opening a file, reading, writing, truncating and syncing. In persistent mode the
// k-th and every later operation fail (a disk that has gone); otherwise only the k-th (a passing error).
namespace faults {

class FailingVfs {
public:
    // Installs the VFS as the default, unarmed: it counts and fails nothing.
    FailingVfs();
    // Puts the platform's VFS back as the default.
    ~FailingVfs();
    FailingVfs(const FailingVfs &) = delete;
    FailingVfs &operator=(const FailingVfs &) = delete;

    // Counting starts afresh; operation `failAt` (from 1) fails, 0 fails none.
    void arm(int failAt, bool persistent);
    void disarm();
    // Operations counted since arm().
    int counted() const;
    // Whether an operation was made to fail since arm().
    bool fired() const;
};

} // namespace faults
