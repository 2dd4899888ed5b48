# Every source file of the tree's libraries and commands, by the target it is built into. A file
# moves between binaries only by an edit here; fg_check_listed (below) stops the configure when a
# file under these folders is in no list, or a listed one is gone. The browser build reads the
# same lists (cmake/web.cmake picks the browser's variants).

# The headless engine (fg_engine), on the desktop and in the browser.
set(FG_ENGINE_SOURCES
  engine/anim/animator.cpp
  engine/host/ad_settings.cpp
  engine/host/app_facts.cpp
  engine/host/desktop_packages.cpp
  engine/host/log_sink.cpp
  engine/host/outputs.cpp
  engine/host/secret.cpp
  engine/host/settings.cpp
  engine/host/settings_docs.cpp
  engine/host/settings_table.cpp
  engine/audio/mixer.cpp
  engine/audio/recorded_audio.cpp
  engine/audio/sound_synth.cpp
  engine/core/camera.cpp
  engine/core/engine.cpp
  engine/core/frame.cpp
  engine/core/hand_over.cpp
  engine/core/kit.cpp
  engine/core/math.cpp
  engine/core/object.cpp
  engine/core/object_store.cpp
  engine/core/outside_text.cpp
  engine/core/particle_emitter.cpp
  engine/core/renderer.cpp
  engine/core/routines.cpp
  engine/core/scene_check_notes.cpp
  engine/core/scene_compiler.cpp
  engine/core/scene_library.cpp
  engine/core/stadium.cpp
  engine/core/timed_calls.cpp
  engine/core/trace.cpp
  engine/core/type_registry.cpp
  engine/image/picture_decoder.cpp
  engine/image/png_inflate_bound.cpp
  engine/input/input_system.cpp
  engine/input/names.cpp
  engine/json/game_data.cpp
  engine/json/json_reader.cpp
  engine/nav/components.cpp
  engine/nav/crowd_params.cpp
  engine/nav/nav_cache_file.cpp
  engine/nav/nav_geometry.cpp
  engine/nav/nav_mesh_builder.cpp
  engine/nav/nav_mesh_cache.cpp
  engine/nav/nav_system.cpp
  engine/net/http_rules.cpp
  engine/net/mail_text.cpp
  engine/net/smtp_password.cpp
  engine/net/transfer_workers.cpp
  engine/physics/body_state.cpp
  engine/physics/character_controller.cpp
  engine/physics/character_motion.cpp
  engine/physics/components.cpp
  engine/physics/contact_tracker.cpp
  engine/physics/force_guard.cpp
  engine/physics/force_trace.cpp
  engine/physics/joints.cpp
  engine/physics/physics_scene.cpp
  engine/physics/shapes.cpp
  engine/prefs/sqlite_prefs.cpp
  engine/ui/drawn_sprites.cpp
  engine/ui/prompt_queue.cpp
  engine/ui/text_fit.cpp
  engine/ui/ui_style.cpp
  engine/ui/ui_system.cpp)

# fg_engine's network clients on libcurl (desktop only).
set(FG_ENGINE_DESKTOP_SOURCES
  engine/net/curl_http_client.cpp
  engine/net/curl_library.cpp
  engine/net/curl_smtp_client.cpp)

# fg_engine's network clients on the browser's fetch and relay (browser only).
set(FG_ENGINE_BROWSER_SOURCES
  engine/browser/browser_http_client.cpp
  engine/browser/browser_smtp_client.cpp)

# The stand-ins for the device's SDKs (fg_sdk).
set(FG_SDK_SOURCES
  sdk/admob/admob_stand_in.cpp
  sdk/android/android_stand_in.cpp
  sdk/common/ad_network_stand_in.cpp
  sdk/common/sdk_thread.cpp
  sdk/desktop_notifications/desktop_notifications.cpp
  sdk/desktop_notifications/shown_notification_store.cpp
  sdk/ironsource/ironsource_stand_in.cpp
  sdk/local_notifications/desktop_local_notifications.cpp
  sdk/local_notifications/reminder_store.cpp
  sdk/onesignal/onesignal_stand_in.cpp
  sdk/onesignal/os_values.cpp
  sdk/onesignal/send_after.cpp
  sdk/playfab/playfab_client.cpp
  sdk/playfab/playfab_reply.cpp
  sdk/sdk_stand_ins.cpp
  sdk/unityads/unity_ads_stand_in.cpp)

# fg_sdk's desktop notifications over D-Bus (desktop only).
set(FG_SDK_DESKTOP_SOURCES
  sdk/desktop_notifications/dbus_activation.cpp
  sdk/desktop_notifications/dbus_notifier.cpp
  sdk/desktop_notifications/sd_bus_library.cpp)

# fg_sdk's notifications in the page (browser only).
set(FG_SDK_BROWSER_SOURCES
  sdk/browser/browser_notifier.cpp)

# The game (fg_game): every subsystem's components.
set(FG_GAME_SOURCES
  match/CameraFollow.cpp
  match/DontDestroyObj.cpp
  match/Enemy.cpp
  match/GoalKeeper.cpp
  match/InGameUi.cpp
  match/MatchHud.cpp
  match/MatchSounds.cpp
  match/Player.cpp
  match/PlayerController.cpp
  match/PlayerFollow.cpp
  config/JsonReader.cpp
  config/LoadImageData.cpp
  config/PlayFabManager.cpp
  config/RecordTable.cpp
  config/ZuData.cpp
  config/ZuData_launch.cpp
  ads/AdsManagerZu.cpp
  ads/Ads_NewManger.cpp
  ads/Resultmanager.cpp
  ads/RewardAdCall.cpp
  ads/TestMyAds.cpp
  ads/ad_network_calls.cpp
  ads/interstitial_pacing.cpp
  promo/AppChecker.cpp
  promo/GamePromotion.cpp
  promo/MyToast.cpp
  promo/RateManager.cpp
  messaging/LongDateTime.cpp
  messaging/MailHandler.cpp
  messaging/ManageNotifications.cpp
  messaging/OneSignalManager.cpp)

# The flickgoal command's hosts and wiring (fg_app), headless.
set(FG_APP_SOURCES
  app/autoplay_command.cpp
  app/check_command.cpp
  app/command_line.cpp
  app/data_dir.cpp
  app/fuzz_dictionaries.cpp
  app/game_types.cpp
  app/level_workers.cpp
  app/prefs_docs.cpp
  app/quit_wait.cpp
  app/reminders_command.cpp
  app/report.cpp
  app/scene_docs.cpp
  app/script.cpp
  app/script_driver.cpp
  app/script_verbs.cpp
  app/session.cpp
  app/sim_command.cpp
  app/utc_time.cpp
  app/window_launcher.cpp)

# The window host's side of the engine (fg_window): drawing, window, widgets, the speaker.
set(FG_WINDOW_SOURCES
  engine/render/boards.cpp
  engine/render/crowd.cpp
  engine/render/draw_batches.cpp
  engine/render/draw_list.cpp
  engine/render/figure_mesh.cpp
  engine/render/figure_motion.cpp
  engine/render/figure_renderer.cpp
  engine/render/figures.cpp
  engine/render/floodlights.cpp
  engine/render/frame_passes.cpp
  engine/render/goal_net.cpp
  engine/render/image_file.cpp
  engine/render/item_renderer.cpp
  engine/render/item_shaders.cpp
  engine/render/kick_watch.cpp
  engine/render/letterbox.cpp
  engine/render/matrix.cpp
  engine/render/meshes.cpp
  engine/render/noise_texture.cpp
  engine/render/particles.cpp
  engine/render/quality_tier.cpp
  engine/render/scaled_target.cpp
  engine/render/shader_program.cpp
  engine/render/shaders.cpp
  engine/render/shadow_map.cpp
  engine/render/sky.cpp
  engine/render/stadium.cpp
  engine/render/stadium_mesh.cpp
  engine/render/stadium_renderer.cpp
  engine/render/steer_arc.cpp
  engine/render/tier_chooser.cpp
  engine/render/trail_renderer.cpp
  engine/render/trails.cpp
  engine/window/debug_panel.cpp
  engine/window/device_overlay.cpp
  engine/window/device_painter.cpp
  engine/window/device_screen.cpp
  engine/window/frame_pacer.cpp
  engine/window/frame_signature.cpp
  engine/window/frame_stats.cpp
  engine/window/input_mapper.cpp
  engine/window/link_opener.cpp
  engine/window/screen_edges.cpp
  engine/window/tier_control.cpp
  engine/window/ui_painter.cpp
  engine/window/window_host.cpp
  engine/audio/sdl_speaker.cpp)

# Each command's own entry point.
set(FG_PLAY_SOURCES app/play_command.cpp)
set(FG_HEADLESS_MAIN app/main.cpp)
set(FG_WINDOW_MAIN app/window_main.cpp)

# Stops the configure when a .cpp file under `folders` of `base` (a source folder) is in none of
# the lists named, or a listed file does not exist; the lists' paths are relative to `base`.
function(fg_check_listed base folders lists)
  set(listed)
  foreach(list IN LISTS lists)
    list(APPEND listed ${${list}})
  endforeach()
  file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${base}/CMakeLists.txt)
  foreach(file IN LISTS listed)
    if(NOT EXISTS ${base}/${file})
      message(FATAL_ERROR "${where}: a source list names ${file}, which does not exist")
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found RELATIVE ${base} CONFIGURE_DEPENDS ${base}/${folder}/*.cpp)
    foreach(file IN LISTS found)
      if(NOT file IN_LIST listed)
        message(FATAL_ERROR "${where}: ${file} is in no source list: add it to its target's")
      endif()
    endforeach()
  endforeach()
endfunction()

fg_check_listed(${CMAKE_SOURCE_DIR} "engine;sdk;match;config;ads;promo;messaging;app"
                "FG_ENGINE_SOURCES;FG_ENGINE_DESKTOP_SOURCES;FG_ENGINE_BROWSER_SOURCES;FG_SDK_SOURCES;FG_SDK_DESKTOP_SOURCES;FG_SDK_BROWSER_SOURCES;FG_GAME_SOURCES;FG_APP_SOURCES;FG_WINDOW_SOURCES;FG_PLAY_SOURCES;FG_HEADLESS_MAIN;FG_WINDOW_MAIN")
