#pragma once
// The tests run as root, whom permission bits and ownership rules do not stop. These guards
// make the calling thread meet files as a plain user for as long as they live, and put
// everything back afterwards. Only the calling thread changes: they use the system calls
// themselves, not the C library's wrappers that change every thread of the process.

#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

// Without the capabilities that override permission bits: a read-only folder or an
// unreadable file refuses the thread as it would refuse its owner.
class PermissionBitsApply {
public:
    PermissionBitsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsApply()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply&) = delete;
    PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;
    bool active() const { return active_ || geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Files are met as user `uid` with primary group `gid` and the supplementary `groups`: what
// the thread creates is theirs, and it may do only what they may (the file-system user id
// leaving 0 drops the capabilities that override ownership and permission bits; they come
// back with it).
class ActAsUser {
public:
    ActAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups)
    {
        if (geteuid() != 0)
            return;
        const long count = syscall(SYS_getgroups, 0, nullptr);
        savedGroups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count > 0 && syscall(SYS_getgroups, count, savedGroups_.data()) != count)
            return;
        if (syscall(SYS_setgroups, groups.size(), groups.data()) != 0)
            return;
        savedGid_ = static_cast<gid_t>(setfsgid(gid));
        savedUid_ = static_cast<uid_t>(setfsuid(uid));
        active_ = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == uid;
    }
    ~ActAsUser()
    {
        if (!active_)
            return;
        setfsuid(savedUid_);
        setfsgid(savedGid_);
        syscall(SYS_setgroups, savedGroups_.size(), savedGroups_.data());
    }
    ActAsUser(const ActAsUser&) = delete;
    ActAsUser& operator=(const ActAsUser&) = delete;
    bool active() const { return active_; }

private:
    std::vector<gid_t> savedGroups_;
    uid_t savedUid_ = 0;
    gid_t savedGid_ = 0;
    bool active_ = false;
};
