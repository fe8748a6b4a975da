#pragma once

#include <QString>

// Keeps a folder from taking new files while it lives, as a read-only folder or a full disk do:
// the folder is made read-only (immutable for root, whom permissions do not stop), or a small
// file system mounted on it is filled up (root only). Linux only; where it cannot be done,
// Unavailable() says why, for the test to skip.
class Unwritable {
public:
    enum Kind { ReadOnlyFolder, FullDisk };
    Unwritable(Kind kind, const QString& folder);
    ~Unwritable();

    // Before the folder's files are made: a full disk mounts its small file system here.
    bool Prepare();
    // Once they are there: no new file, and for a full disk no new byte either.
    bool Apply();
    // Writable again, the files as they were.
    void Undo();

    QString Unavailable() const { return why_; }

private:
    bool Fail(const QString& why);
    bool SetImmutable(bool on);

    Kind kind_;
    QString folder_;
    QString why_;
    bool immutable_ = false, readOnly_ = false, mounted_ = false;
};
