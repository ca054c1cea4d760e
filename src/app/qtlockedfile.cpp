/*
 * Answers lock queries from the recorded mode alone, without asking the system; a new object
 * starts unlocked.
 */
#include "qtlockedfile.h"

namespace Webcam {

QtLockedFile::QtLockedFile() = default;

QtLockedFile::QtLockedFile(const QString& name) : QFile(name) {}

bool QtLockedFile::isLocked() const { return lock_mode_ != NoLock; }

QtLockedFile::LockMode QtLockedFile::lockMode() const { return lock_mode_; }

}  // namespace Webcam
