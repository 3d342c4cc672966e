#pragma once

// Internals shared by the window manager's own files: painting, placement, destruction and the
// host thread. Other parts of the layer use window_tree.h, message_queue.h and window_host.h.

#include <optional>

#include "platform/win32/user/message_queue.h"

namespace platform::user {

// ---- queue ----------------------------------------------------------------------------------------

/// Waits until something may have arrived for the calling thread since `seen_wakes`, or a timer
/// falls due; the host thread waits in the host (moving a virtual clock to the next timer).
void wait_for_work(const char* loop_name, std::uint64_t seen_wakes);
/// The calling thread's wake count, read before a retrieval attempt.
std::uint64_t current_wakes();
/// Drops a dead window's timers, posts and pending sends (the lock must be held); the senders
/// are returned so they can be woken without the lock.
std::vector<std::shared_ptr<ThreadQueue>> drop_queued_for_window_locked(HWND hwnd);
/// Whether the calling thread runs the host's waits: the process's first thread, whose queue this
/// marks so that wakes from other threads reach the host.
bool claim_host_thread();

// ---- painting -------------------------------------------------------------------------------------

/// The first window of the thread that needs WM_PAINT, parents before children, within the
/// filter (a window and its descendants; null for all). The lock must be held.
HWND next_window_to_paint_locked(DWORD thread_id, HWND filter);
/// How far an invalidation reaches into the children: by WS_CLIPCHILDREN, always, never.
enum class ChildReach { ByStyle, All, None };
/// Adds a region (client coordinates of the window) to the update regions as InvalidateRgn
/// would, reaching children as told; `frame` also marks the non-client area. Returns the queues
/// to wake (other threads' windows) once the lock is released.
std::vector<std::shared_ptr<ThreadQueue>> invalidate_locked(Window* w, const gdi::WindowRegion& client_area, bool erase,
    ChildReach reach, bool frame);
/// Marks the part of a parent's client area (parent client coordinates) that a window no longer
/// covers, with the siblings and children under it.
std::vector<std::shared_ptr<ThreadQueue>> expose_in_parent_locked(Window* parent, const gdi::WindowRegion& area);
/// The part of the surface (surface coordinates) a window may draw on: its window or client
/// area clipped by its ancestors and by the clip styles. Empty without a surface.
gdi::WindowRegion visible_region_locked(const Window* w, bool client_only);
/// The top-level whose surface a window draws into, or null.
Window* surface_owner_locked(const Window* w);
/// Where a window's window-rect origin (or client origin) lies on its top-level's surface.
POINT surface_position_locked(const Window* w, bool client);

/// The top-level a layered window is composited into: its owner chain's root, or else the
/// topmost visible ordinary top-level of its thread that it overlaps. The lock must be held.
Window* layer_target_locked(const Window* layered);
/// Marks everything a layered window covers on its target as needing a present.
void damage_layer_target_locked(const Window* layered);

// ---- geometry ---------------------------------------------------------------------------------------

/// The client rectangle DefWindowProc(WM_NCCALCSIZE) gives a window rectangle for these styles.
RECT default_client_rect(const RECT& window, DWORD style, DWORD ex_style, bool top_level, bool menu);
/// Where a decorated top-level's surface starts inside its window rectangle: the frame and
/// caption the desktop draws lie outside the surface.
RECT host_frame(DWORD style, DWORD ex_style);
/// Creates, moves or shows the native window of a top-level to match the record; resizes the
/// surface; `raise` brings a shown one to the top of the desktop without activating it. Call
/// without the lock on the owning thread.
void sync_native_window(HWND hwnd, bool activate, bool raise);
/// SetWindowPos's work; `from_host` skips moving the native window that the desktop moved.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags, bool from_host);
/// Links a new window into its parent's children: a child at the bottom, a top-level at the top
/// of its group. The lock must be held.
void insert_new_window_locked(Window* w);
/// Gives a visible top-level (or layered popup) its backing surface at the right size; the
/// lock must be held.
void ensure_surface_locked(Window* w);
void destroy_native_window(HWND hwnd);

// ---- focus, activation, capture -----------------------------------------------------------------

/// Called while a window is hidden, disabled or destroyed: releases capture held by it or a
/// descendant and moves focus out of it.
void release_capture_within(HWND hwnd);
void move_focus_out_of(HWND hwnd);
/// Activates the next top-level after `leaving` stops being active.
void activate_another(HWND leaving);

} // namespace platform::user
