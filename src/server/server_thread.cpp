/*
 * Constructs the server on the caller's thread, then runs it on another until destruction.
 */
#include "server/server_thread.hpp"

namespace tarmac::server {

ServerThread::ServerThread(ServerOptions options)
    : server_(std::make_unique<Server>(std::move(options), log_)), port_(server_->port()), discoveryPort_(server_->discoveryPort()) {
    // Started last, once the members the loop uses exist.
    thread_ = std::thread([this] { server_->run(stop_); });
}

ServerThread::~ServerThread() {
    stop_ = true;
    thread_.join();
}

}  // namespace tarmac::server
