#include "platform/SingleInstance.h"

#include <QDir>

namespace platform {

SingleInstance::~SingleInstance() { Release(); }

QString SingleInstance::LockFileName() { return QStringLiteral("configurator.lock"); }

bool SingleInstance::TryLock(const QString& folder) {
    if (Held()) return true;
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(LockFileName()));
    // The program runs for hours: only a dead owner makes a lock stale, never
    // the lock's age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

void SingleInstance::Release() {
    if (lock_) lock_->unlock();
    lock_.reset();
}

bool SingleInstance::Held() const { return lock_ && lock_->isLocked(); }

}  // namespace platform
