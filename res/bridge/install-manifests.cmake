# Run by `cmake --install`: the native messaging host's system-wide manifests, naming the
# installed vellumark-bridge. Chromium reads /etc/chromium (so a /usr install writes there, any
# other prefix PREFIX/etc); Firefox reads PREFIX/share/mozilla. file(INSTALL) adds DESTDIR.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(etc "/etc")
else()
  set(etc "${prefix}/etc")
endif()
set(VM_BRIDGE_PATH "${prefix}/bin/vellumark-bridge")
foreach(pair "chromium-host.json.in|${etc}/chromium/native-messaging-hosts"
             "firefox-host.json.in|${prefix}/share/mozilla/native-messaging-hosts")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 template)
  list(GET pair 1 folder)
  configure_file("${VM_BRIDGE_RES}/${template}" "${VM_BRIDGE_STAGE}/${template}.json" @ONLY)
  file(INSTALL "${VM_BRIDGE_STAGE}/${template}.json" DESTINATION "${folder}"
    RENAME org.tarvossen.vellumark.json)
endforeach()
