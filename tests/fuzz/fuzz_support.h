#pragma once
// Pieces the fuzz targets share: a graphics device made once per process on a headless host,
// and an in-memory file with a path, so that readers that open files take no disk trips.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/graphics_system.h"
#include "platform/headless/headless_host.h"

namespace fuzzsupport {

// The headless host, installed as the platform's host on first use.
inline plat::HeadlessHost& host() {
    static plat::HeadlessHost* h = [] {
        plat::HeadlessConfig config;
        config.printMessageBoxes = false;
        auto* made = new plat::HeadlessHost(config);
        plat::setHost(made);
        return made;
    }();
    return *h;
}

// A windowed 320 x 240 device, made once.
inline plat::gfx::Device* device() {
    static plat::gfx::Device* d = [] {
        host();
        plat::gfx::GraphicsSystem* system = plat::gfx::createGraphicsSystem();
        plat::gfx::PresentParams p;
        p.backBufferWidth = 320;
        p.backBufferHeight = 240;
        p.backBufferFormat = plat::gfx::Format::X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = plat::gfx::Format::D16;
        plat::gfx::Device* made = nullptr;
        if (!system || plat::failed(system->createDevice(
                           plat::gfx::DeviceType::Hardware, nullptr,
                           plat::gfx::behaviour::MixedVertexProcessing, p, &made))) {
            std::fprintf(stderr, "fuzz: no graphics device\n");
            std::abort();
        }
        return made;
    }();
    return d;
}

// A file that lives in memory; `path()` opens it like any regular file.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("fuzz-input", 0)) {
        if (fd_ < 0) {
            std::perror("fuzz: memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    // Replaces the content.
    void set(const uint8_t* data, size_t size) {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            std::perror("fuzz: writing the memory file");
            std::abort();
        }
    }
    const char* path() const { return path_.c_str(); }

  private:
    int fd_;
    std::string path_;
};

}  // namespace fuzzsupport
