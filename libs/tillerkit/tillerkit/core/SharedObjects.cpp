/*
 * Publishes three raw pointers through file-level atomics, so a thread that loads a pointer also
 * sees what was written to the object before its install. Installing replaces the earlier pointer
 * without deleting its object, and each slot changes independently of the others.
 */
#include "tillerkit/core/SharedObjects.h"

#include <atomic>

namespace {

std::atomic<ApplicationSettings*> installedSettings{nullptr};
std::atomic<ResourceMgr*> installedResourceMgr{nullptr};
std::atomic<SuspendState*> installedSuspendState{nullptr};

}  // namespace

ApplicationSettings* SharedObjects::appSettings() { return installedSettings.load(); }

void SharedObjects::installAppSettings(ApplicationSettings* settings) {
  installedSettings.store(settings);
}

ResourceMgr* SharedObjects::resourceMgr() { return installedResourceMgr.load(); }

void SharedObjects::installResourceMgr(ResourceMgr* mgr) { installedResourceMgr.store(mgr); }

SuspendState* SharedObjects::suspendState() { return installedSuspendState.load(); }

void SharedObjects::installSuspendState(SuspendState* state) { installedSuspendState.store(state); }
