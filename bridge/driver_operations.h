// The seven driver and maintenance methods, each against one core entry
// point. An empty slot is answered "symbol_not_found" on the platform thread
// before any argument is read or any worker started.
#ifndef CORVANE_BRIDGE_DRIVER_OPERATIONS_H_
#define CORVANE_BRIDGE_DRIVER_OPERATIONS_H_

#include "channel/channel_arguments.h"
#include "channel/shared_reply.h"

namespace corvane {

// On a worker: answer the core's integer, or nothing for repair.
void InstallDriver(const SharedReply& reply);
void UninstallDriver(const SharedReply& reply);
void RepairNetwork(const SharedReply& reply);
void DetectVm(const ArgumentMap& arguments, const SharedReply& reply);
void GetDeviceId(const SharedReply& reply);

// On the platform thread: quick reads of the core.
void TunnelProperty(const ArgumentMap& arguments, const SharedReply& reply);
void GetTunnelVersion(const SharedReply& reply);

}  // namespace corvane

#endif  // CORVANE_BRIDGE_DRIVER_OPERATIONS_H_
