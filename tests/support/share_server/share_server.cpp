// A stand-in for the school's network share in the tests: a FUSE passthrough of a backing folder
// that a test can kill (the share is gone: every call fails with ENOTCONN) or stop with SIGSTOP (the
// share hangs: every call waits, killably, until SIGCONT).
//
//   kakedori-share-server <backing folder> <mount point> <owner pid>
//       Serves in the foreground until killed. Dies with the thread that started it.
//   kakedori-share-server --keeper <owner pid> <stand-in folder>
//       Detaches itself and, once the owner has ended however it ended, cleans the folder up.
//   kakedori-share-server --sweep <parent folder>
//       Cleans up every stand-in folder under the parent whose owner no longer runs.
//
// A stand-in folder is <parent>/<owner pid>-<n>/ holding the mount point share/ and server.pid.
//
// Nothing is cached in the kernel (direct I/O, no attribute or entry timeouts), so every call
// reaches the server and fails or waits with it. fcntl and flock locks are left to the kernel, which
// keeps them for the mount as a local disk does. Files are opened without a flush on close, so a
// process killed while the share hangs can end without waiting for the share.
#define FUSE_USE_VERSION 35
#include <fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int backing = -1;  // the backing folder; every path is taken relative to it

// "/" is the backing folder itself, "/a/b" is "a/b" inside it.
const char* rel(const char* path) { return path[1] == '\0' ? "." : path + 1; }

int fail() { return -errno; }

int fd(const fuse_file_info* fi) { return int(fi->fh); }

void* init(fuse_conn_info*, fuse_config* cfg) {
  cfg->use_ino = 1;       // the backing file's inode numbers, so a file renamed over another is seen as new
  cfg->nullpath_ok = 1;   // calls on an open file go by its handle
  // An open file that is unlinked or renamed over is kept as a hidden .fuse_hidden… file until closed,
  // as an NFS client keeps a .nfs… file, so that fstat() on it still works.
  cfg->entry_timeout = 0;
  cfg->negative_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->direct_io = 1;
  return nullptr;
}

int getattr(const char* path, struct stat* st, fuse_file_info* fi) {
  const int r = fi ? fstat(fd(fi), st) : fstatat(backing, rel(path), st, AT_SYMLINK_NOFOLLOW);
  return r == 0 ? 0 : fail();
}

int access(const char* path, int mask) { return faccessat(backing, rel(path), mask, 0) == 0 ? 0 : fail(); }

int readlink(const char* path, char* buf, size_t size) {
  const ssize_t n = readlinkat(backing, rel(path), buf, size - 1);
  if (n < 0) return fail();
  buf[n] = '\0';
  return 0;
}

struct Folder {
  DIR* dir;
  off_t offset;
  dirent* entry;
};

int opendir(const char* path, fuse_file_info* fi) {
  const int dfd = openat(backing, rel(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return fail();
  DIR* dir = fdopendir(dfd);
  if (!dir) {
    const int e = errno;
    close(dfd);
    return -e;
  }
  fi->fh = reinterpret_cast<uint64_t>(new Folder{dir, 0, nullptr});
  return 0;
}

Folder* folder(const fuse_file_info* fi) { return reinterpret_cast<Folder*>(fi->fh); }

int readdir(const char*, void* buf, fuse_fill_dir_t filler, off_t offset, fuse_file_info* fi,
            fuse_readdir_flags) {
  Folder* f = folder(fi);
  if (offset != f->offset) {
    seekdir(f->dir, offset);
    f->entry = nullptr;
    f->offset = offset;
  }
  for (;;) {
    if (!f->entry) {
      errno = 0;
      f->entry = ::readdir(f->dir);
      if (!f->entry) return errno ? fail() : 0;
    }
    struct stat st;
    std::memset(&st, 0, sizeof st);
    st.st_ino = f->entry->d_ino;
    st.st_mode = mode_t(f->entry->d_type) << 12;
    const off_t next = telldir(f->dir);
    if (filler(buf, f->entry->d_name, &st, next, fuse_fill_dir_flags(0))) break;
    f->entry = nullptr;
    f->offset = next;
  }
  return 0;
}

int releasedir(const char*, fuse_file_info* fi) {
  Folder* f = folder(fi);
  closedir(f->dir);
  delete f;
  return 0;
}

int fsyncdir(const char*, int datasync, fuse_file_info* fi) {
  const int dfd = dirfd(folder(fi)->dir);
  return (datasync ? fdatasync(dfd) : fsync(dfd)) == 0 ? 0 : fail();
}

int mknod(const char* path, mode_t mode, dev_t rdev) {
  return mknodat(backing, rel(path), mode, rdev) == 0 ? 0 : fail();
}
int mkdir(const char* path, mode_t mode) { return mkdirat(backing, rel(path), mode) == 0 ? 0 : fail(); }
int unlink(const char* path) { return unlinkat(backing, rel(path), 0) == 0 ? 0 : fail(); }
int rmdir(const char* path) { return unlinkat(backing, rel(path), AT_REMOVEDIR) == 0 ? 0 : fail(); }
int symlink(const char* target, const char* path) {
  return symlinkat(target, backing, rel(path)) == 0 ? 0 : fail();
}
int rename(const char* from, const char* to, unsigned int flags) {
  return syscall(SYS_renameat2, backing, rel(from), backing, rel(to), flags) == 0 ? 0 : fail();
}
int link(const char* from, const char* to) {
  return linkat(backing, rel(from), backing, rel(to), 0) == 0 ? 0 : fail();
}

int chmod(const char* path, mode_t mode, fuse_file_info* fi) {
  const int r = fi ? fchmod(fd(fi), mode) : fchmodat(backing, rel(path), mode, 0);
  return r == 0 ? 0 : fail();
}

int chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
  const int r = fi ? fchown(fd(fi), uid, gid) : fchownat(backing, rel(path), uid, gid, AT_SYMLINK_NOFOLLOW);
  return r == 0 ? 0 : fail();
}

int truncate(const char* path, off_t size, fuse_file_info* fi) {
  if (fi) return ftruncate(fd(fi), size) == 0 ? 0 : fail();
  const int f = openat(backing, rel(path), O_WRONLY | O_CLOEXEC);
  if (f < 0) return fail();
  const int r = ftruncate(f, size) == 0 ? 0 : fail();
  close(f);
  return r;
}

int utimens(const char* path, const timespec times[2], fuse_file_info* fi) {
  const int r = fi ? futimens(fd(fi), times) : utimensat(backing, rel(path), times, AT_SYMLINK_NOFOLLOW);
  return r == 0 ? 0 : fail();
}

void opened(fuse_file_info* fi, int f) {
  fi->fh = uint64_t(f);
  fi->direct_io = 1;
  fi->noflush = 1;
}

int create(const char* path, mode_t mode, fuse_file_info* fi) {
  const int f = openat(backing, rel(path), fi->flags | O_CLOEXEC, mode);
  if (f < 0) return fail();
  opened(fi, f);
  return 0;
}

int open(const char* path, fuse_file_info* fi) {
  const int f = openat(backing, rel(path), fi->flags | O_CLOEXEC);
  if (f < 0) return fail();
  opened(fi, f);
  return 0;
}

int read(const char*, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  const ssize_t n = pread(fd(fi), buf, size, offset);
  return n < 0 ? fail() : int(n);
}

int write(const char*, const char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  const ssize_t n = pwrite(fd(fi), buf, size, offset);
  return n < 0 ? fail() : int(n);
}

int statfs(const char*, struct statvfs* st) { return fstatvfs(backing, st) == 0 ? 0 : fail(); }

int flush(const char*, fuse_file_info* fi) {
  // Reports a deferred write error of the backing file, as close() would.
  const int copy = dup(fd(fi));
  if (copy < 0) return fail();
  return ::close(copy) == 0 ? 0 : fail();
}

int release(const char*, fuse_file_info* fi) {
  ::close(fd(fi));
  return 0;
}

int fsync(const char*, int datasync, fuse_file_info* fi) {
  return (datasync ? fdatasync(fd(fi)) : ::fsync(fd(fi))) == 0 ? 0 : fail();
}

int fallocate(const char*, int mode, off_t offset, off_t length, fuse_file_info* fi) {
  return ::fallocate(fd(fi), mode, offset, length) == 0 ? 0 : fail();
}

fuse_operations operations() {
  fuse_operations ops;
  std::memset(&ops, 0, sizeof ops);
  ops.init = init;
  ops.getattr = getattr;
  ops.access = access;
  ops.readlink = readlink;
  ops.opendir = opendir;
  ops.readdir = readdir;
  ops.releasedir = releasedir;
  ops.fsyncdir = fsyncdir;
  ops.mknod = mknod;
  ops.mkdir = mkdir;
  ops.unlink = unlink;
  ops.rmdir = rmdir;
  ops.symlink = symlink;
  ops.rename = rename;
  ops.link = link;
  ops.chmod = chmod;
  ops.chown = chown;
  ops.truncate = truncate;
  ops.utimens = utimens;
  ops.create = create;
  ops.open = open;
  ops.read = read;
  ops.write = write;
  ops.statfs = statfs;
  ops.flush = flush;
  ops.release = release;
  ops.fsync = fsync;
  ops.fallocate = fallocate;
  // No lock and no flock: the kernel then keeps the locks itself.
  return ops;
}

// Descriptors the test process left open (pipes of its children) must not be held by us.
void closeInheritedDescriptors() { syscall(SYS_close_range, 3U, ~0U, 0U); }

bool isStandInMount(const std::string& mountPoint) {
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point, field;
    fields >> id >> parent >> device >> root >> point;
    while (fields >> field && field != "-") {
    }
    std::string type;
    fields >> type;
    if (point == mountPoint && type == "fuse.kakedori-share") return true;
  }
  return false;
}

bool runs(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

void unmount(const std::string& mountPoint) {
  for (int i = 0; i < 8 && isStandInMount(mountPoint); ++i) {
    if (geteuid() == 0) {
      if (umount2(mountPoint.c_str(), MNT_DETACH) != 0) break;
      continue;
    }
    const pid_t child = fork();
    if (child == 0) {
      execlp("fusermount3", "fusermount3", "-u", "-z", "-q", mountPoint.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) break;
  }
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Kills the folder's server (when it is still ours), unmounts its mount and removes the folder.
void cleanUp(const std::string& standInFolder) {
  const std::string folder = withoutTrailingSlash(standInFolder);
  std::ifstream pidFile(folder + "/server.pid");
  pid_t server = 0;
  if (pidFile >> server && runs(server)) {
    char exe[4096], self[4096];
    const ssize_t a = ::readlink(("/proc/" + std::to_string(server) + "/exe").c_str(), exe, sizeof exe - 1);
    const ssize_t b = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (a > 0 && b > 0 && std::string(exe, size_t(a)) == std::string(self, size_t(b))) {
      kill(server, SIGKILL);
      kill(server, SIGCONT);
    }
  }
  unmount(folder + "/share");
  ::rmdir((folder + "/share").c_str());
  ::unlink((folder + "/server.pid").c_str());
  ::rmdir(folder.c_str());
}

int sweep(const std::string& parentFolder) {
  const std::string parent = withoutTrailingSlash(parentFolder);
  DIR* dir = ::opendir(parent.c_str());
  if (!dir) return 0;
  std::vector<std::string> leftovers;
  while (dirent* entry = ::readdir(dir)) {
    const pid_t owner = pid_t(std::atol(entry->d_name));
    if (owner > 0 && !runs(owner)) leftovers.push_back(parent + "/" + entry->d_name);
  }
  closedir(dir);
  for (const std::string& folder : leftovers) cleanUp(folder);
  return 0;
}

int keep(pid_t owner, const std::string& folder) {
  // Out of the owner's process tree, so that whoever kills the tree does not kill the keeper too.
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child > 0) _exit(0);
  setsid();
  const int ownerFd = int(syscall(SYS_pidfd_open, owner, 0));
  if (ownerFd >= 0) {
    pollfd p{ownerFd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
  } else {
    while (runs(owner)) usleep(100000);
  }
  cleanUp(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  closeInheritedDescriptors();
  if (argc == 4 && std::strcmp(argv[1], "--keeper") == 0) return keep(pid_t(std::atol(argv[2])), argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--sweep") == 0) return sweep(argv[2]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <backing folder> <mount point> <owner pid>\n", argv[0]);
    return 2;
  }
  // Killed with the test that started it, even while stopped.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != pid_t(std::atol(argv[3]))) return 1;
  backing = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (backing < 0) {
    std::perror(argv[1]);
    return 1;
  }
  umask(0);
  char program[] = "kakedori-share-server", foreground[] = "-f", single[] = "-s", options[] = "-o",
       names[] = "fsname=kakedori-share,subtype=kakedori-share";
  char* fuseArgs[] = {program, foreground, single, options, names, argv[2], nullptr};
  const fuse_operations ops = operations();
  return fuse_main(6, fuseArgs, &ops, nullptr);
}
