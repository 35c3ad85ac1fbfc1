<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>Vellumark</name>
        <message>
            <source>About Vellumark</source>
            <translation>Über Vellumark</translation>
        </message>
        <message>
            <source>Vellumark Version 1.0.004</source>
            <translation>Vellumark Version 1.0.004</translation>
        </message>
        <message>
            <source>Build date: 31.07.98</source>
            <translation>Erstellt am: 31.07.98</translation>
        </message>
        <message>
            <source>Written by</source>
            <translation>Geschrieben von</translation>
        </message>
        <message>
            <source>Mira Tarvossen</source>
            <translation>Mira Tarvossen</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>There are a portions of freely distributed code used in this programme. This code and many other things can be found at</source>
            <translation>Dieses Programm enthält Teile frei verbreiteten Codes. Diesen Code und vieles mehr finden Sie unter</translation>
        </message>
        <message>
            <source>www.example.org/vellumark</source>
            <translation>www.example.org/vellumark</translation>
        </message>
        <message>
            <source>Vellumark</source>
            <translation>Vellumark</translation>
        </message>
        <message>
            <source>Co&amp;nnect</source>
            <translation>Ö&amp;ffnen</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>Gruppe hinzufügen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Add URL</source>
            <translation>Adresse hinzufügen</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>URL:</source>
            <translation>Adresse:</translation>
        </message>
        <message>
            <source>Move To...</source>
            <translation>Verschieben nach...</translation>
        </message>
        <message>
            <source>Rename Group</source>
            <translation>Gruppe umbenennen</translation>
        </message>
        <message>
            <source>New name:</source>
            <translation>Neuer Name:</translation>
        </message>
        <message>
            <source>Restore From Backup</source>
            <translation>Aus Sicherung wiederherstellen</translation>
        </message>
        <message>
            <source>Bring back the bookmarks of:</source>
            <translation>Die Lesezeichen wiederherstellen von:</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Adresse:</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>&amp;Words:</source>
            <translation>&amp;Wörter:</translation>
        </message>
        <message>
            <source>Find Duplicates</source>
            <translation>Doppelte suchen</translation>
        </message>
        <message>
            <source>These bookmarks lead to the same address. The checked ones are deleted; Restore Deleted Items brings them back.</source>
            <translation>Diese Lesezeichen führen zur selben Adresse. Die angekreuzten werden gelöscht; „Gelöschte Einträge wiederherstellen“ holt sie zurück.</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Import From Browser</source>
            <translation>Aus Browser importieren</translation>
        </message>
        <message>
            <source>Browser profile:</source>
            <translation>Browserprofil:</translation>
        </message>
        <message>
            <source>Checking Links</source>
            <translation>Links werden geprüft</translation>
        </message>
        <message>
            <source>Checking links...</source>
            <translation>Links werden geprüft...</translation>
        </message>
        <message>
            <source>Fetching Icons</source>
            <translation>Symbole werden abgerufen</translation>
        </message>
        <message>
            <source>Fetching icons...</source>
            <translation>Symbole werden abgerufen...</translation>
        </message>
        <message>
            <source>Sync Settings</source>
            <translation>Synchronisierungseinstellungen</translation>
        </message>
        <message>
            <source>Vellumark keeps your bookmarks the same on every computer through a folder that your own sync program (Syncthing, Nextcloud, Dropbox, a network share) already carries between them. Each computer writes one file of its own there. Leave the folder empty to stop syncing.</source>
            <translation type="vanished">Vellumark hält Ihre Lesezeichen auf jedem Rechner gleich, über einen Ordner, den Ihr eigenes Synchronisierungsprogramm (Syncthing, Nextcloud, Dropbox, eine Netzwerkfreigabe) bereits zwischen ihnen abgleicht. Jeder Rechner schreibt dort eine eigene Datei. Lassen Sie den Ordner leer, um die Synchronisierung zu beenden.</translation>
        </message>
        <message>
            <source>Sync &amp;folder:</source>
            <translation>Synchronisierungs&amp;ordner:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Durchsuchen...</translation>
        </message>
        <message>
            <source>Check Links</source>
            <translation>Links prüfen</translation>
        </message>
        <message>
            <source>Connect Browsers</source>
            <translation>Browser verbinden</translation>
        </message>
        <message>
            <source>Tick the browsers whose Vellumark extension may add and find bookmarks. The extension talks to Vellumark through a small program, vellumark-bridge, which the browser is told about here.</source>
            <translation>Kreuzen Sie die Browser an, deren Vellumark-Erweiterung Lesezeichen hinzufügen und finden darf. Die Erweiterung spricht mit Vellumark über ein kleines Programm, vellumark-bridge, das dem Browser hier bekannt gemacht wird.</translation>
        </message>
        <message>
            <source>Add From Any Browser</source>
            <translation>Aus jedem Browser hinzufügen</translation>
        </message>
        <message>
            <source>A bookmark with this address adds the page you are reading in any browser to Vellumark, which shows Add URL filled in and adds nothing until you press OK. Drag the link below to the browser's bookmarks toolbar, or copy the address into a new bookmark there.</source>
            <translation>Ein Lesezeichen mit dieser Adresse fügt die Seite, die Sie gerade lesen, aus jedem Browser zu Vellumark hinzu; Vellumark zeigt „Adresse hinzufügen“ ausgefüllt und fügt nichts hinzu, bis Sie OK drücken. Ziehen Sie den Link unten in die Lesezeichenleiste des Browsers oder kopieren Sie die Adresse dort in ein neues Lesezeichen.</translation>
        </message>
        <message>
            <source>Add to Vellumark</source>
            <translation>Zu Vellumark hinzufügen</translation>
        </message>
        <message>
            <source>&amp;Bookmarklet:</source>
            <translation>&amp;Bookmarklet:</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>&amp;Edit...</source>
            <translation>&amp;Bearbeiten...</translation>
        </message>
        <message>
            <source>&amp;Move To...</source>
            <translation>&amp;Verschieben nach...</translation>
        </message>
        <message>
            <source>D&amp;elete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Save As &amp;File...</source>
            <translation>Als &amp;Datei speichern...</translation>
        </message>
        <message>
            <source>&amp;Connect</source>
            <translation>Ö&amp;ffnen</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>E&amp;xport Set...</source>
            <translation>Set e&amp;xportieren...</translation>
        </message>
        <message>
            <source>I&amp;mport Set...</source>
            <translation>Set i&amp;mportieren...</translation>
        </message>
        <message>
            <source>Me&amp;rge Set...</source>
            <translation>Set &amp;zusammenführen...</translation>
        </message>
        <message>
            <source>Res&amp;tore From Backup...</source>
            <translation>Aus Sicherung &amp;wiederherstellen...</translation>
        </message>
        <message>
            <source>Save As Internet Document...</source>
            <translation>Als Internetdokument speichern...</translation>
        </message>
        <message>
            <source>&amp;Extract Links From Internet Document...</source>
            <translation>Links aus Internetdokument &amp;extrahieren...</translation>
        </message>
        <message>
            <source>Import from &amp;Browser...</source>
            <translation>Aus B&amp;rowser importieren...</translation>
        </message>
        <message>
            <source>Export &amp;for Browsers...</source>
            <translation>Für Browser exp&amp;ortieren...</translation>
        </message>
        <message>
            <source>&amp;Sync Now</source>
            <translation>Jetzt s&amp;ynchronisieren</translation>
        </message>
        <message>
            <source>Sync Setti&amp;ngs...</source>
            <translation>Sy&amp;nchronisierungseinstellungen...</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>Restore &amp;Deleted Items</source>
            <translation>Gelöschte Einträge wie&amp;derherstellen</translation>
        </message>
        <message>
            <source>&amp;Find...</source>
            <translation>&amp;Suchen...</translation>
        </message>
        <message>
            <source>Find D&amp;uplicates...</source>
            <translation>D&amp;oppelte suchen...</translation>
        </message>
        <message>
            <source>Check &amp;Links...</source>
            <translation>&amp;Links prüfen...</translation>
        </message>
        <message>
            <source>Fetch &amp;Icons...</source>
            <translation>S&amp;ymbole abrufen...</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation>&amp;Große Symbole</translation>
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation>&amp;Kleine Symbole</translation>
        </message>
        <message>
            <source>&amp;List</source>
            <translation>&amp;Liste</translation>
        </message>
        <message>
            <source>&amp;Details</source>
            <translation>&amp;Details</translation>
        </message>
        <message>
            <source>Use &amp;Old-fashioned Icons</source>
            <translation>&amp;Altmodische Symbole verwenden</translation>
        </message>
        <message>
            <source>Show &amp;Tags and Dates</source>
            <translation>Schlag&amp;wörter und Daten anzeigen</translation>
        </message>
        <message>
            <source>&amp;Group</source>
            <translation>&amp;Gruppe</translation>
        </message>
        <message>
            <source>&amp;Add...</source>
            <translation>&amp;Hinzufügen...</translation>
        </message>
        <message>
            <source>&amp;Rename...</source>
            <translation>&amp;Umbenennen...</translation>
        </message>
        <message>
            <source>Check Links in &amp;Group...</source>
            <translation>Links der &amp;Gruppe prüfen...</translation>
        </message>
        <message>
            <source>Fetch &amp;Icons</source>
            <translation>&amp;Symbole abrufen</translation>
        </message>
        <message>
            <source>&amp;Item</source>
            <translation>&amp;Eintrag</translation>
        </message>
        <message>
            <source>&amp;Add New...</source>
            <translation>&amp;Neu hinzufügen...</translation>
        </message>
        <message>
            <source>&amp;Settings</source>
            <translation>Ein&amp;stellungen</translation>
        </message>
        <message>
            <source>Auto E&amp;xport</source>
            <translation>Automatisch e&amp;xportieren</translation>
        </message>
        <message>
            <source>&amp;Delete Source Files</source>
            <translation>&amp;Quelldateien löschen</translation>
        </message>
        <message>
            <source>Fetch Icons of &amp;New Bookmarks</source>
            <translation>Symbole &amp;neuer Lesezeichen abrufen</translation>
        </message>
        <message>
            <source>Connect &amp;Browsers...</source>
            <translation>&amp;Browser verbinden...</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>Add From Any &amp;Browser...</source>
            <translation>Aus &amp;jedem Browser hinzufügen...</translation>
        </message>
        <message>
            <source>&amp;About Vellumark...</source>
            <translation>Ü&amp;ber Vellumark...</translation>
        </message>
        <message>
            <source>Deletes the current group of bookmarks</source>
            <translation>Löscht die aktuelle Gruppe von Lesezeichen</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Gruppe löschen</translation>
        </message>
        <message>
            <source>Adds new group of bookmarks</source>
            <translation>Fügt eine neue Gruppe von Lesezeichen hinzu</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Gruppe hinzufügen</translation>
        </message>
        <message>
            <source>Deletes the currently selected URL</source>
            <translation>Löscht die ausgewählte Adresse</translation>
        </message>
        <message>
            <source>Delete URL</source>
            <translation>Adresse löschen</translation>
        </message>
        <message>
            <source>Exports URL set in an external file</source>
            <translation>Exportiert das Set in eine externe Datei</translation>
        </message>
        <message>
            <source>Export set</source>
            <translation>Set exportieren</translation>
        </message>
        <message>
            <source>Imports set of URLs from file</source>
            <translation>Importiert ein Set von Adressen aus einer Datei</translation>
        </message>
        <message>
            <source>Import set</source>
            <translation>Set importieren</translation>
        </message>
        <message>
            <source>Adds new URL</source>
            <translation>Fügt eine neue Adresse hinzu</translation>
        </message>
        <message>
            <source>Moves URL into another group</source>
            <translation>Verschiebt die Adresse in eine andere Gruppe</translation>
        </message>
        <message>
            <source>Move URL</source>
            <translation>Adresse verschieben</translation>
        </message>
        <message>
            <source>Renames the current group</source>
            <translation>Benennt die aktuelle Gruppe um</translation>
        </message>
        <message>
            <source>Rename group</source>
            <translation>Gruppe umbenennen</translation>
        </message>
        <message>
            <source>Opens URL editor</source>
            <translation>Öffnet den Adresseditor</translation>
        </message>
        <message>
            <source>Edit URL</source>
            <translation>Adresse bearbeiten</translation>
        </message>
        <message>
            <source>Restores all the items deleted after the programme's start</source>
            <translation>Stellt alle seit dem Programmstart gelöschten Einträge wieder her</translation>
        </message>
        <message>
            <source>Restore deleted</source>
            <translation>Gelöschte wiederherstellen</translation>
        </message>
        <message>
            <source>Merges the current URL set with a set from file</source>
            <translation>Führt das aktuelle Set mit einem Set aus einer Datei zusammen</translation>
        </message>
        <message>
            <source>Merge set</source>
            <translation>Set zusammenführen</translation>
        </message>
        <message>
            <source>Exports the selected bookmarks as an URL file</source>
            <translation>Exportiert die ausgewählten Lesezeichen als URL-Datei</translation>
        </message>
        <message>
            <source>Save as URL</source>
            <translation>Als URL speichern</translation>
        </message>
        <message>
            <source>Save current group as an HTML file</source>
            <translation>Speichert die aktuelle Gruppe als HTML-Datei</translation>
        </message>
        <message>
            <source>Save group as HTML</source>
            <translation>Gruppe als HTML speichern</translation>
        </message>
        <message>
            <source>Checks every web address of the collection</source>
            <translation>Prüft jede Webadresse der Sammlung</translation>
        </message>
        <message>
            <source>Check links</source>
            <translation>Links prüfen</translation>
        </message>
        <message>
            <source>Checks the web addresses of the current group</source>
            <translation>Prüft die Webadressen der aktuellen Gruppe</translation>
        </message>
        <message>
            <source>Check group</source>
            <translation>Gruppe prüfen</translation>
        </message>
        <message>
            <source>Fetches the icon of every site of the collection</source>
            <translation>Ruft das Symbol jeder Website der Sammlung ab</translation>
        </message>
        <message>
            <source>Fetch icons</source>
            <translation>Symbole abrufen</translation>
        </message>
        <message>
            <source>Fetches the icons of the current group's sites</source>
            <translation>Ruft die Symbole der Websites der aktuellen Gruppe ab</translation>
        </message>
        <message>
            <source>Fetches the icon of the site of each bookmark you add</source>
            <translation>Ruft das Symbol der Website jedes neu hinzugefügten Lesezeichens ab</translation>
        </message>
        <message>
            <source>Fetch icons of new bookmarks</source>
            <translation>Symbole neuer Lesezeichen abrufen</translation>
        </message>
        <message>
            <source>Finds bookmarks by words of their name, address or group</source>
            <translation>Findet Lesezeichen nach Wörtern ihres Namens, ihrer Adresse oder ihrer Gruppe</translation>
        </message>
        <message>
            <source>Finds bookmarks that lead to the same address</source>
            <translation>Findet Lesezeichen, die zur selben Adresse führen</translation>
        </message>
        <message>
            <source>Find duplicates</source>
            <translation>Doppelte suchen</translation>
        </message>
        <message>
            <source>Syncs the bookmarks with your other computers now</source>
            <translation>Synchronisiert die Lesezeichen jetzt mit Ihren anderen Rechnern</translation>
        </message>
        <message>
            <source>Sync now</source>
            <translation>Jetzt synchronisieren</translation>
        </message>
        <message>
            <source>Chooses the folder the bookmarks are synced through</source>
            <translation>Wählt den Ordner, über den die Lesezeichen synchronisiert werden</translation>
        </message>
        <message>
            <source>Sync settings</source>
            <translation>Synchronisierungseinstellungen</translation>
        </message>
        <message>
            <source>Lets the browsers' Vellumark extension add and find bookmarks</source>
            <translation>Erlaubt der Vellumark-Erweiterung der Browser, Lesezeichen hinzuzufügen und zu finden</translation>
        </message>
        <message>
            <source>Connect browsers</source>
            <translation>Browser verbinden</translation>
        </message>
        <message>
            <source>Shows a bookmarklet that adds the browser's page to Vellumark</source>
            <translation>Zeigt ein Bookmarklet, das die Seite des Browsers zu Vellumark hinzufügt</translation>
        </message>
        <message>
            <source>Add from browser</source>
            <translation>Aus dem Browser hinzufügen</translation>
        </message>
        <message>
            <source>Bookmarks</source>
            <translation>Lesezeichen</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>Group</source>
            <translation>Gruppe</translation>
        </message>
        <message>
            <source>Group name</source>
            <translation>Gruppenname</translation>
        </message>
        <message>
            <source>Target group</source>
            <translation>Zielgruppe</translation>
        </message>
        <message>
            <source>Found bookmarks</source>
            <translation>Gefundene Lesezeichen</translation>
        </message>
        <message>
            <source>Duplicate bookmarks</source>
            <translation>Doppelte Lesezeichen</translation>
        </message>
        <message>
            <source>Checked links</source>
            <translation>Geprüfte Links</translation>
        </message>
        <message>
            <source>More buttons</source>
            <translation>Weitere Knöpfe</translation>
        </message>
        <message>
            <source>Usage: vellumark [OPTION]...
   or: vellumark COMMAND [ARGUMENT]...
Keeps your web addresses in named groups and opens them in your web browser.

  -h, --help       show this help and exit
  -v, --version    show the version and exit

Commands, run without a window (vellumark COMMAND --help tells more):
  add URL          add a bookmark
  list             list the bookmarks
  groups           list the groups
  find WORD...     find bookmarks as Edit &gt; Find does
  export [FILE]    write the bookmarks to a file
  import FILE      read bookmarks from a file
  delete GROUP NAME        delete a bookmark
  move GROUP NAME TARGET   move a bookmark to another group

Qt's own options (such as -platform NAME) are taken as well.
The bookmarks are kept in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
the window's size and place in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</source>
            <translation type="vanished">Aufruf: vellumark [OPTION]...
  oder: vellumark BEFEHL [ARGUMENT]...
Bewahrt Ihre Webadressen in benannten Gruppen auf und öffnet sie in Ihrem Webbrowser.

  -h, --help       diese Hilfe zeigen und beenden
  -v, --version    die Version zeigen und beenden

Befehle, ohne Fenster ausgeführt (vellumark BEFEHL --help sagt mehr):
  add URL          ein Lesezeichen hinzufügen
  list             die Lesezeichen auflisten
  groups           die Gruppen auflisten
  find WORT...     Lesezeichen finden wie Bearbeiten &gt; Suchen
  export [DATEI]   die Lesezeichen in eine Datei schreiben
  import DATEI     Lesezeichen aus einer Datei lesen
  delete GRUPPE NAME        ein Lesezeichen löschen
  move GRUPPE NAME ZIEL     ein Lesezeichen in eine andere Gruppe verschieben

Qts eigene Optionen (etwa -platform NAME) werden ebenfalls angenommen.
Die Lesezeichen liegen in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
Größe und Lage des Fensters in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</translation>
        </message>
        <message>
            <source>vellumark: cannot open the display; run it in a desktop session (DISPLAY or WAYLAND_DISPLAY)
</source>
            <translation>vellumark: die Anzeige kann nicht geöffnet werden; starten Sie es in einer Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY)
</translation>
        </message>
        <message>
            <source>vellumark: no display; run it in a desktop session (DISPLAY or WAYLAND_DISPLAY)
</source>
            <translation>vellumark: keine Anzeige; starten Sie es in einer Desktop-Sitzung (DISPLAY oder WAYLAND_DISPLAY)
</translation>
        </message>
        <message>
            <source>Bookmark Name</source>
            <translation>Name des Lesezeichens</translation>
        </message>
        <message>
            <source>Univeral Resource Locator</source>
            <translation>Adresse (URL)</translation>
        </message>
        <message>
            <source>Reading the bookmarks...</source>
            <translation>Die Lesezeichen werden gelesen...</translation>
        </message>
        <message>
            <source>Finishing the work in progress...</source>
            <translation>Die laufende Arbeit wird abgeschlossen...</translation>
        </message>
        <message>
            <source>There are no saved groups. Trying to restore groups from the file...</source>
            <translation>Es gibt keine gespeicherten Gruppen. Es wird versucht, Gruppen aus der Datei wiederherzustellen...</translation>
        </message>
        <message>
            <source>Groups are not restored. To add new bookmarks, you need to create at least one group.</source>
            <translation>Die Gruppen wurden nicht wiederhergestellt. Um neue Lesezeichen hinzuzufügen, müssen Sie mindestens eine Gruppe anlegen.</translation>
        </message>
        <message>
            <source>Your bookmarks were saved in %1. Use Import Set to bring them back once the store can be written.</source>
            <translation>Ihre Lesezeichen wurden in %1 gespeichert. Holen Sie sie mit „Set importieren“ zurück, sobald der Speicher beschrieben werden kann.</translation>
        </message>
        <message>
            <source>Vellumark could not store your changes. %1

OK tries again. Cancel saves your bookmarks as a set file.</source>
            <translation>Vellumark konnte Ihre Änderungen nicht speichern. %1

OK versucht es erneut. Abbrechen sichert Ihre Lesezeichen als Set-Datei.</translation>
        </message>
        <message>
            <source>%1 The bookmarks were saved in %2</source>
            <translation>%1 Die Lesezeichen wurden in %2 gespeichert</translation>
        </message>
        <message>
            <source>Vellumark could not store your last change. %1

The change stays in the window and is stored with your next change or when you exit.</source>
            <translation>Vellumark konnte Ihre letzte Änderung nicht speichern. %1

Die Änderung bleibt im Fenster und wird mit Ihrer nächsten Änderung oder beim Beenden gespeichert.</translation>
        </message>
        <message>
            <source>Vellumark could not make a backup of your bookmarks in %1. Your bookmarks are safe in the store; the backup is tried again later.</source>
            <translation>Vellumark konnte keine Sicherung Ihrer Lesezeichen in %1 anlegen. Ihre Lesezeichen sind im Speicher sicher; die Sicherung wird später erneut versucht.</translation>
        </message>
        <message>
            <source>Vellumark was asked to open a link it does not understand. It only takes vellumark://add?url=ADDRESS&amp;title=TITLE.</source>
            <translation>Vellumark sollte einen Link öffnen, den es nicht versteht. Es nimmt nur vellumark://add?url=ADDRESS&amp;title=TITLE an.</translation>
        </message>
        <message>
            <source>The vellumark:// link is too long to be added.</source>
            <translation>Der vellumark://-Link ist zu lang, um hinzugefügt zu werden.</translation>
        </message>
        <message>
            <source>The vellumark:// link is damaged: its address or title is not percent-encoded UTF-8.</source>
            <translation>Der vellumark://-Link ist beschädigt: seine Adresse oder sein Titel ist kein prozentkodiertes UTF-8.</translation>
        </message>
        <message>
            <source>The vellumark:// link names no address to add.</source>
            <translation>Der vellumark://-Link nennt keine Adresse zum Hinzufügen.</translation>
        </message>
        <message>
            <source>The vellumark:// link asks to add an address that is not a web address (http, https or ftp). Vellumark does not add it.</source>
            <translation>Der vellumark://-Link verlangt, eine Adresse hinzuzufügen, die keine Webadresse ist (http, https oder ftp). Vellumark fügt sie nicht hinzu.</translation>
        </message>
        <message>
            <source>Browser</source>
            <translation>Browser</translation>
        </message>
        <message>
            <source>Folder</source>
            <translation>Ordner</translation>
        </message>
        <message>
            <source>No browser was found in your home folder: Firefox, Chromium, Google Chrome, Brave, Vivaldi and Microsoft Edge are looked for, with their Flatpak and Snap versions.</source>
            <translation>In Ihrem Persönlichen Ordner wurde kein Browser gefunden: Gesucht werden Firefox, Chromium, Google Chrome, Brave, Vivaldi und Microsoft Edge, auch als Flatpak und Snap.</translation>
        </message>
        <message>
            <source>The bookmarklet is on the clipboard. Make a new bookmark in your browser and paste it as its address.</source>
            <translation>Das Bookmarklet liegt in der Zwischenablage. Legen Sie in Ihrem Browser ein neues Lesezeichen an und fügen Sie es als dessen Adresse ein.</translation>
        </message>
        <message>
            <source>Vellumark could not connect %1: %2</source>
            <translation>Vellumark konnte %1 nicht verbinden: %2</translation>
        </message>
        <message>
            <source>Vellumark could not disconnect %1: %2</source>
            <translation>Vellumark konnte die Verbindung zu %1 nicht trennen: %2</translation>
        </message>
        <message>
            <source>Export for Browsers</source>
            <translation>Für Browser exportieren</translation>
        </message>
        <message>
            <source>HTML Documents|*.html|XBEL Bookmarks|*.xbel|Vellumark JSON|*.json||</source>
            <translation>HTML-Dokumente|*.html|XBEL-Lesezeichen|*.xbel|Vellumark JSON|*.json||</translation>
        </message>
        <message>
            <source>Extract Links From Internet Document</source>
            <translation>Links aus Internetdokument extrahieren</translation>
        </message>
        <message>
            <source>HTML Documents|*.htm;*.html|Bookmark Files|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|All Files|*||</source>
            <translation>HTML-Dokumente|*.htm;*.html|Lesezeichendateien|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|Alle Dateien|*||</translation>
        </message>
        <message>
            <source>Extracted Links</source>
            <translation>Extrahierte Links</translation>
        </message>
        <message>
            <source>Reading the links...</source>
            <translation>Die Links werden gelesen...</translation>
        </message>
        <message>
            <source>%1 is not a file: no links were read.</source>
            <translation>%1 ist keine Datei: Es wurden keine Links gelesen.</translation>
        </message>
        <message>
            <source>%1 is larger than 1 GB: no links were read.</source>
            <translation>%1 ist größer als 1 GB: Es wurden keine Links gelesen.</translation>
        </message>
        <message>
            <source>No profile of Firefox, Chromium, Chrome, Brave, Edge, Vivaldi or Falkon and no KDE bookmarks were found in %1.</source>
            <translation>In %1 wurde kein Profil von Firefox, Chromium, Chrome, Brave, Edge, Vivaldi oder Falkon und keine KDE-Lesezeichen gefunden.</translation>
        </message>
        <message>
            <source>No links were read from %1. %2</source>
            <translation>Aus %1 wurden keine Links gelesen. %2</translation>
        </message>
        <message>
            <source>%1 holds no links.</source>
            <translation>%1 enthält keine Links.</translation>
        </message>
        <message>
            <source>Every link of %1 is in the collection already.</source>
            <translation>Jeder Link von %1 ist bereits in der Sammlung.</translation>
        </message>
        <message>
            <source>Add %1 in %2?</source>
            <translation>%1 in %2 hinzufügen?</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n link</extracomment>
            <source>%n links</source>
            <translation><numerusform>%n Link</numerusform>
                <numerusform>%n Links</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group</extracomment>
            <source>%n groups</source>
            <translation><numerusform>%n Gruppe</numerusform>
                <numerusform>%n Gruppen</numerusform>
            </translation>
        </message>
        <message>
            <source>Usage: vellumark add URL [--name NAME] [--group GROUP] [--tags A,B] [--note TEXT] [--json]
Adds a bookmark and prints it as it was stored.

  --name NAME    its name (default: the address); a name the group holds already
                 with another address takes the first free "NAME (2)", "NAME (3)"...
  --group GROUP  its group (default: the group the window showed last); a group
                 that does not exist is made
  --tags A,B     its tags, separated by commas
  --note TEXT    its note
  --json         print it as one JSON object
</source>
            <translation>Aufruf: vellumark add URL [--name NAME] [--group GRUPPE] [--tags A,B] [--note TEXT] [--json]
Fügt ein Lesezeichen hinzu und gibt es so aus, wie es gespeichert wurde.

  --name NAME    sein Name (Vorgabe: die Adresse); ein Name, den die Gruppe schon
                 mit einer anderen Adresse hat, wird zum ersten freien „NAME (2)“, „NAME (3)“...
  --group GRUPPE seine Gruppe (Vorgabe: die zuletzt im Fenster gezeigte); eine Gruppe,
                 die es nicht gibt, wird angelegt
  --tags A,B     seine Schlagwörter, durch Kommas getrennt
  --note TEXT    seine Notiz
  --json         es als ein JSON-Objekt ausgeben
</translation>
        </message>
        <message>
            <source>Usage: vellumark list [--group GROUP] [--json]
Lists the bookmarks of every group, or of one group: name, address and group,
separated by tabs, one bookmark a line.

  --group GROUP  only this group's bookmarks
  --json         one JSON object a bookmark, one a line
</source>
            <translation>Aufruf: vellumark list [--group GRUPPE] [--json]
Listet die Lesezeichen jeder Gruppe oder einer Gruppe auf: Name, Adresse und Gruppe,
durch Tabulatoren getrennt, ein Lesezeichen pro Zeile.

  --group GRUPPE nur die Lesezeichen dieser Gruppe
  --json         ein JSON-Objekt pro Lesezeichen, eines pro Zeile
</translation>
        </message>
        <message>
            <source>Usage: vellumark groups [--json]
Lists the group names in the window's order, one a line.

  --json         one JSON object ({"group": NAME}) a line
</source>
            <translation>Aufruf: vellumark groups [--json]
Listet die Gruppennamen in der Reihenfolge des Fensters auf, einen pro Zeile.

  --json         ein JSON-Objekt ({"group": NAME}) pro Zeile
</translation>
        </message>
        <message>
            <source>Usage: vellumark find WORD... [--json]
Lists the bookmarks whose name, address or group holds every word, as Edit &gt; Find
finds them (ignoring case and accents; #WORD matches a tag).

  --json         one JSON object a bookmark, one a line
</source>
            <translation>Aufruf: vellumark find WORT... [--json]
Listet die Lesezeichen auf, deren Name, Adresse oder Gruppe jedes Wort enthält, wie Bearbeiten &gt; Suchen
sie findet (ohne Rücksicht auf Groß- und Kleinschreibung und Akzente; #WORT passt zu einem Schlagwort).

  --json         ein JSON-Objekt pro Lesezeichen, eines pro Zeile
</translation>
        </message>
        <message>
            <source>Usage: vellumark export [--format html|browser|vlm|json] [FILE|-]
Writes every bookmark to FILE, or to standard output (- or no FILE).

  --format vlm      a set file, as File &gt; Export Set writes it (the default)
  --format html     an HTML document, as Save as HTML writes it
  --format browser  a bookmark file browsers import, as Export for Browsers writes it
  --format json     one JSON object a bookmark, one a line
</source>
            <translation>Aufruf: vellumark export [--format html|browser|vlm|json] [DATEI|-]
Schreibt jedes Lesezeichen in DATEI oder auf die Standardausgabe (- oder keine DATEI).

  --format vlm      eine Set-Datei, wie Datei &gt; Set exportieren sie schreibt (die Vorgabe)
  --format html     ein HTML-Dokument, wie Als Internetdokument speichern es schreibt
  --format browser  eine Lesezeichendatei für Browser, wie Für Browser exportieren sie schreibt
  --format json     ein JSON-Objekt pro Lesezeichen, eines pro Zeile
</translation>
        </message>
        <message>
            <source>Usage: vellumark import [--merge] FILE
Reads a set file (.VLM), a browser's bookmark file or an HTML document.
A set file replaces every bookmark, as File &gt; Import Set does; with --merge only
what the store does not hold yet is added, as Merge Set does. The links of a
bookmark file or document are added, as Extract Links adds them. A backup of the
store is made first (File &gt; Restore From Backup brings it back).

  --merge        add to the bookmarks instead of replacing them
</source>
            <translation>Aufruf: vellumark import [--merge] DATEI
Liest eine Set-Datei (.VLM), eine Lesezeichendatei eines Browsers oder ein HTML-Dokument.
Eine Set-Datei ersetzt alle Lesezeichen, wie Datei &gt; Set importieren; mit --merge wird nur
hinzugefügt, was der Speicher noch nicht enthält, wie bei Set zusammenführen. Die Links einer
Lesezeichendatei oder eines Dokuments werden hinzugefügt, wie Links extrahieren sie hinzufügt. Zuerst
wird eine Sicherung des Speichers angelegt (Datei &gt; Aus Sicherung wiederherstellen holt sie zurück).

  --merge        zu den Lesezeichen hinzufügen, statt sie zu ersetzen
</translation>
        </message>
        <message>
            <source>Usage: vellumark delete GROUP NAME
Deletes the bookmark NAME of the group GROUP (both ignoring case).
</source>
            <translation>Aufruf: vellumark delete GRUPPE NAME
Löscht das Lesezeichen NAME der Gruppe GRUPPE (beide ohne Rücksicht auf Groß- und Kleinschreibung).
</translation>
        </message>
        <message>
            <source>Usage: vellumark move GROUP NAME TARGET
Moves the bookmark NAME of the group GROUP into the group TARGET, which must
exist; a name TARGET holds already takes the first free "NAME (2)".
</source>
            <translation>Aufruf: vellumark move GRUPPE NAME ZIEL
Verschiebt das Lesezeichen NAME der Gruppe GRUPPE in die Gruppe ZIEL, die es geben
muss; ein Name, den ZIEL schon hat, wird zum ersten freien „NAME (2)“.
</translation>
        </message>
        <message>
            <source>The address must not be empty.</source>
            <translation>Die Adresse darf nicht leer sein.</translation>
        </message>
        <message>
            <source>The store holds no group: no file was written.</source>
            <translation>Der Speicher enthält keine Gruppe: Es wurde keine Datei geschrieben.</translation>
        </message>
        <message>
            <source>vellumark: unknown command '%1'. Try 'vellumark --help'.
</source>
            <translation>vellumark: unbekannter Befehl „%1“. Versuchen Sie „vellumark --help“.
</translation>
        </message>
        <message>
            <source>vellumark %1: unknown option '%2'. Try 'vellumark %1 --help'.
</source>
            <translation>vellumark %1: unbekannte Option „%2“. Versuchen Sie „vellumark %1 --help“.
</translation>
        </message>
        <message>
            <source>vellumark: unknown option or argument '%1'. Try 'vellumark --help'.
</source>
            <translation>vellumark: unbekannte Option oder unbekanntes Argument „%1“. Versuchen Sie „vellumark --help“.
</translation>
        </message>
        <message>
            <source>vellumark %1: option '%2' needs a value. Try 'vellumark %1 --help'.
</source>
            <translation>vellumark %1: Option „%2“ braucht einen Wert. Versuchen Sie „vellumark %1 --help“.
</translation>
        </message>
        <message>
            <source>vellumark %1: wrong arguments. Usage: %2
</source>
            <translation>vellumark %1: falsche Argumente. Aufruf: %2
</translation>
        </message>
        <message>
            <source>vellumark export: unknown format '%1' (html, browser, vlm or json).
</source>
            <translation>vellumark export: unbekanntes Format „%1“ (html, browser, vlm oder json).
</translation>
        </message>
        <message>
            <source>There is no bookmark "%1" in the group "%2".</source>
            <translation>Es gibt kein Lesezeichen „%1“ in der Gruppe „%2“.</translation>
        </message>
        <message>
            <source>There is no group "%1".</source>
            <translation>Es gibt keine Gruppe „%1“.</translation>
        </message>
        <message>
            <source>Already there: %1 (%2) in %3 (a new group)
</source>
            <translation>Schon vorhanden: %1 (%2) in %3 (eine neue Gruppe)
</translation>
        </message>
        <message>
            <source>Already there: %1 (%2) in %3
</source>
            <translation>Schon vorhanden: %1 (%2) in %3
</translation>
        </message>
        <message>
            <source>Added: %1 (%2) in %3 (a new group)
</source>
            <translation>Hinzugefügt: %1 (%2) in %3 (eine neue Gruppe)
</translation>
        </message>
        <message>
            <source>Added: %1 (%2) in %3
</source>
            <translation>Hinzugefügt: %1 (%2) in %3
</translation>
        </message>
        <message>
            <source>Deleted: %1 from %2
</source>
            <translation>Gelöscht: %1 aus %2
</translation>
        </message>
        <message>
            <source>Moved: %1 from %2 to %3
</source>
            <translation>Verschoben: %1 von %2 nach %3
</translation>
        </message>
        <message>
            <source>Exported to %1
</source>
            <translation>Exportiert nach %1
</translation>
        </message>
        <message>
            <source>The store now holds %1 in %2.
</source>
            <translation>Der Speicher enthält jetzt %1 in %2.
</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n bookmark</extracomment>
            <source>%n bookmarks</source>
            <translation><numerusform>%n Lesezeichen</numerusform>
                <numerusform>%n Lesezeichen</numerusform>
            </translation>
        </message>
        <message>
            <source>Read %1: added %2 in %3.
</source>
            <translation>%1 gelesen: %2 hinzugefügt in %3.
</translation>
        </message>
        <message>
            <source>A backup of the store as it was is in %1.
</source>
            <translation>Eine Sicherung des Speichers, wie er war, liegt in %1.
</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to edit!</source>
            <translation>Nichts ist ausgewählt – nichts zu bearbeiten!</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to move!</source>
            <translation>Nichts ist ausgewählt – nichts zu verschieben!</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to delete!</source>
            <translation>Nichts ist ausgewählt – nichts zu löschen!</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to copy!</source>
            <translation>Nichts ist ausgewählt – nichts zu kopieren!</translation>
        </message>
        <message>
            <source>To add bookmarks you need at least one group.</source>
            <translation>Um Lesezeichen hinzuzufügen, brauchen Sie mindestens eine Gruppe.</translation>
        </message>
        <message>
            <source>http://</source>
            <translation>http://</translation>
        </message>
        <message>
            <source>The currently selected URL will be deleted...</source>
            <translation>Die ausgewählte Adresse wird gelöscht...</translation>
        </message>
        <message>
            <source>The currently selected group will be deleted...</source>
            <translation>Die ausgewählte Gruppe wird gelöscht...</translation>
        </message>
        <message>
            <source>There are no groups -- noting to delete.</source>
            <translation>Es gibt keine Gruppen – nichts zu löschen.</translation>
        </message>
        <message>
            <source>Each group must have the unique name. Please type in another.</source>
            <translation>Jede Gruppe muss einen eindeutigen Namen haben. Bitte geben Sie einen anderen ein.</translation>
        </message>
        <message>
            <source>A group name must not be empty, contain a backslash or be longer than 225 characters.</source>
            <translation>Ein Gruppenname darf nicht leer sein, keinen Backslash enthalten und nicht länger als 225 Zeichen sein.</translation>
        </message>
        <message>
            <source>Tags:</source>
            <translation>Schlagwörter:</translation>
        </message>
        <message>
            <source>Keyword:</source>
            <translation>Stichwort:</translation>
        </message>
        <message>
            <source>Note:</source>
            <translation>Notiz:</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>unbekannt</translation>
        </message>
        <message>
            <source>A keyword must be one word, without spaces. Please type in another.</source>
            <translation>Ein Stichwort muss ein Wort ohne Leerzeichen sein. Bitte geben Sie ein anderes ein.</translation>
        </message>
        <message>
            <source>Restoring items...</source>
            <translation>Einträge werden wiederhergestellt...</translation>
        </message>
        <message>
            <source>You need to restart Vellumark to see the changes.</source>
            <translation>Sie müssen Vellumark neu starten, um die Änderungen zu sehen.</translation>
        </message>
        <message>
            <source>There is no backup to restore from yet.</source>
            <translation>Es gibt noch keine Sicherung, aus der wiederhergestellt werden kann.</translation>
        </message>
        <message>
            <source>Nothing was changed: a backup of your present bookmarks could not be made.</source>
            <translation>Nichts wurde geändert: Eine Sicherung Ihrer jetzigen Lesezeichen konnte nicht angelegt werden.</translation>
        </message>
        <message>
            <source>Added: %1    Changed: %2</source>
            <translation>Hinzugefügt: %1    Geändert: %2</translation>
        </message>
        <message>
            <source>The keyword "%1" is already used by "%2" in the group "%3". Please type in another.</source>
            <translation>Das Stichwort „%1“ wird bereits von „%2“ in der Gruppe „%3“ verwendet. Bitte geben Sie ein anderes ein.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Rename its subgroup too?</extracomment>
            <source>Rename its %n subgroups too?</source>
            <translation><numerusform>Auch die Untergruppe umbenennen?</numerusform>
                <numerusform>Auch die %n Untergruppen umbenennen?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Delete its subgroup and its bookmarks too?</extracomment>
            <source>Delete its %n subgroups and their bookmarks too?</source>
            <translation><numerusform>Auch die Untergruppe und ihre Lesezeichen löschen?</numerusform>
                <numerusform>Auch die %n Untergruppen und ihre Lesezeichen löschen?</numerusform>
            </translation>
        </message>
        <message>
            <source>Restoring group: %1...</source>
            <translation>Gruppe wird wiederhergestellt: %1...</translation>
        </message>
        <message>
            <source>Your bookmarks will be replaced by those of the backup of %1. A backup of the bookmarks you have now is made first.</source>
            <translation>Ihre Lesezeichen werden durch die der Sicherung vom %1 ersetzt. Zuerst wird eine Sicherung Ihrer jetzigen Lesezeichen angelegt.</translation>
        </message>
        <message>
            <source>Nothing was changed: the backup of %1 could not be read.</source>
            <translation>Nichts wurde geändert: Die Sicherung vom %1 konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>There are no groups.</source>
            <translation>Es gibt keine Gruppen.</translation>
        </message>
        <message>
            <source>No groups</source>
            <translation>Keine Gruppen</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Schlagwörter</translation>
        </message>
        <message>
            <source>Added</source>
            <translation>Hinzugefügt</translation>
        </message>
        <message>
            <source>Changed</source>
            <translation>Geändert</translation>
        </message>
        <message>
            <source>Tags: %1</source>
            <translation>Schlagwörter: %1</translation>
        </message>
        <message>
            <source>%1 in %2</source>
            <translation>%1 in %2</translation>
        </message>
        <message>
            <source>%1 in %2, %3 in all</source>
            <translation>%1 in %2, %3 insgesamt</translation>
        </message>
        <message>
            <source>Vellumark Data Files|*.VLM||</source>
            <translation>Vellumark-Datendateien|*.VLM||</translation>
        </message>
        <message>
            <source>Internet Document (HTML)|*.htm||</source>
            <translation>Internetdokument (HTML)|*.htm||</translation>
        </message>
        <message>
            <source>URL files|*.URL||</source>
            <translation>URL-Dateien|*.URL||</translation>
        </message>
        <message>
            <source>Export Set</source>
            <translation>Set exportieren</translation>
        </message>
        <message>
            <source>Import Set</source>
            <translation>Set importieren</translation>
        </message>
        <message>
            <source>Merge Set</source>
            <translation>Set zusammenführen</translation>
        </message>
        <message>
            <source>Save As Internet Document</source>
            <translation>Als Internetdokument speichern</translation>
        </message>
        <message>
            <source>Save Group As Internet Document</source>
            <translation>Gruppe als Internetdokument speichern</translation>
        </message>
        <message>
            <source>Export URL</source>
            <translation>Adresse exportieren</translation>
        </message>
        <message>
            <source>Wrong file format.</source>
            <translation>Falsches Dateiformat.</translation>
        </message>
        <message>
            <source>cannot be read</source>
            <translation>kann nicht gelesen werden</translation>
        </message>
        <message>
            <source>not a regular file</source>
            <translation>keine reguläre Datei</translation>
        </message>
        <message>
            <source>larger than 1 MB</source>
            <translation>größer als 1 MB</translation>
        </message>
        <message>
            <source>holds no address</source>
            <translation>enthält keine Adresse</translation>
        </message>
        <message>
            <source>%1 holds no groups.</source>
            <translation>%1 enthält keine Gruppen.</translation>
        </message>
        <message>
            <source>These files were not added:</source>
            <translation>Diese Dateien wurden nicht hinzugefügt:</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>Set</translation>
        </message>
        <message>
            <source>Preparing the search...</source>
            <translation>Die Suche wird vorbereitet...</translation>
        </message>
        <message>
            <source>Looking for duplicates...</source>
            <translation>Doppelte werden gesucht...</translation>
        </message>
        <message>
            <source>No duplicate bookmarks were found.</source>
            <translation>Es wurden keine doppelten Lesezeichen gefunden.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one:  (the first %n are listed)</extracomment>
            <source> (the first %n are listed)</source>
            <translation><numerusform> (die ersten %n werden aufgelistet)</numerusform>
                <numerusform> (die ersten %n werden aufgelistet)</numerusform>
            </translation>
        </message>
        <message>
            <source>There is no http or https site to fetch an icon of.</source>
            <translation>Es gibt keine http- oder https-Website, deren Symbol abgerufen werden kann.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n site</extracomment>
            <source>%n sites</source>
            <translation><numerusform>%n Website</numerusform>
                <numerusform>%n Websites</numerusform>
            </translation>
        </message>
        <message>
            <source>Fetch Icons asks the collection's one site for its icon.

Fetch it now?</source>
            <translation>„Symbole abrufen“ fragt die eine Website der Sammlung nach ihrem Symbol.

Jetzt abrufen?</translation>
        </message>
        <message>
            <source>Fetch Icons asks each of the %1 of the collection for its icon.

Fetch them now?</source>
            <translation>„Symbole abrufen“ fragt jede der %1 der Sammlung nach ihrem Symbol.

Jetzt abrufen?</translation>
        </message>
        <message>
            <source>The group "%1" has no http or https site to fetch an icon of.</source>
            <translation>Die Gruppe „%1“ hat keine http- oder https-Website, deren Symbol abgerufen werden kann.</translation>
        </message>
        <message>
            <source>Fetching icons: %1 of %2...</source>
            <translation>Symbole werden abgerufen: %1 von %2...</translation>
        </message>
        <message>
            <source>Icons were found for %1 of %2.</source>
            <translation>Für %1 von %2 wurden Symbole gefunden.</translation>
        </message>
        <message>
            <source>Fetch Icons was cancelled. %1</source>
            <translation>„Symbole abrufen“ wurde abgebrochen. %1</translation>
        </message>
        <message>
            <source>This address cannot be opened: it starts with "-" or holds a control character.</source>
            <translation>Diese Adresse kann nicht geöffnet werden: Sie beginnt mit „-“ oder enthält ein Steuerzeichen.</translation>
        </message>
        <message>
            <source>This address cannot be opened: it does not start with a scheme such as "https:", so it would be taken for a file or a program on this computer.</source>
            <translation>Diese Adresse kann nicht geöffnet werden: Sie beginnt nicht mit einem Schema wie „https:“ und würde daher für eine Datei oder ein Programm auf diesem Rechner gehalten.</translation>
        </message>
        <message>
            <source>No browser detected.</source>
            <translation>Kein Browser gefunden.</translation>
        </message>
        <message>
            <source>Nothing is selected -- cannot connect!</source>
            <translation>Nichts ist ausgewählt – nichts zu öffnen!</translation>
        </message>
        <message>
            <source>The operating system is out
of memory or resources.</source>
            <translation>Dem Betriebssystem fehlt
Speicher oder Ressourcen.</translation>
        </message>
        <message>
            <source>The specified file was not found.</source>
            <translation>Die angegebene Datei wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>The specified path was not found.</source>
            <translation>Der angegebene Pfad wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>The operating system denied
access to the specified file.</source>
            <translation>Das Betriebssystem hat den Zugriff
auf die angegebene Datei verweigert.</translation>
        </message>
        <message>
            <source>There was not enough memory to complete the operation.</source>
            <translation>Es war nicht genug Speicher vorhanden, um den Vorgang abzuschließen.</translation>
        </message>
        <message>
            <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
            <translation>Die .EXE-Datei ist ungültig
(keine Win32-.EXE oder Fehler im .EXE-Abbild).</translation>
        </message>
        <message>
            <source>A sharing violation occurred. </source>
            <translation>Eine Freigabeverletzung ist aufgetreten. </translation>
        </message>
        <message>
            <source>The filename association is
incomplete or invalid.</source>
            <translation>Die Dateinamenzuordnung ist
unvollständig oder ungültig.</translation>
        </message>
        <message>
            <source>The DDE transaction could not
be completed because the request timed out.</source>
            <translation>Der DDE-Vorgang konnte nicht
abgeschlossen werden, weil die Anfrage zu lange dauerte.</translation>
        </message>
        <message>
            <source>The DDE transaction failed.</source>
            <translation>Der DDE-Vorgang ist fehlgeschlagen.</translation>
        </message>
        <message>
            <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
            <translation>Der DDE-Vorgang konnte nicht
abgeschlossen werden, weil andere DDE-Vorgänge
gerade bearbeitet wurden.</translation>
        </message>
        <message>
            <source>There is no application associated
with the given filename extension.</source>
            <translation>Der angegebenen Dateiendung
ist kein Programm zugeordnet.</translation>
        </message>
        <message>
            <source>The specified dynamic-link library was not found.</source>
            <translation>Die angegebene Programmbibliothek wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>Unable to open hyperlink:

%1</source>
            <translation>Der Link kann nicht geöffnet werden:

%1</translation>
        </message>
        <message>
            <source>Unknown Error (%1) occurred.</source>
            <translation>Unbekannter Fehler (%1) ist aufgetreten.</translation>
        </message>
        <message>
            <source>This is not a web address: it is handed to the program this computer has for "%1:" addresses.

%2

Open it?</source>
            <translation>Dies ist keine Webadresse: Sie wird dem Programm übergeben, das dieser Rechner für „%1:“-Adressen hat.

%2

Öffnen?</translation>
        </message>
        <message>
            <source>There is no http or https address to check.</source>
            <translation>Es gibt keine http- oder https-Adresse zu prüfen.</translation>
        </message>
        <message>
            <source>Verdict</source>
            <translation>Urteil</translation>
        </message>
        <message>
            <source>New address</source>
            <translation>Neue Adresse</translation>
        </message>
        <message>
            <source>OK applies the ticked rows: dead and refused links are deleted (Restore Deleted Items brings them back), moved links take their new address.</source>
            <translation>OK wendet die angekreuzten Zeilen an: Tote und abgewiesene Links werden gelöscht („Gelöschte Einträge wiederherstellen“ holt sie zurück), umgezogene Links erhalten ihre neue Adresse.</translation>
        </message>
        <message>
            <source>No host name could be looked up: the network seems to be unreachable, so the links whose host was not found are kept and not ticked. Check again once the network is back.</source>
            <translation>Kein Rechnername konnte aufgelöst werden: Das Netzwerk scheint nicht erreichbar zu sein, daher werden die Links, deren Rechner nicht gefunden wurde, behalten und nicht angekreuzt. Prüfen Sie erneut, sobald das Netzwerk wieder da ist.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Check Links contacts the site of the collection's one web address to see whether its page is still there.

Check it now?</extracomment>
            <source>Check Links contacts the sites of all %n web addresses in the collection to see whether their pages are still there.

Check them now?</source>
            <translation><numerusform>„Links prüfen“ kontaktiert die Website der einen Webadresse der Sammlung, um zu sehen, ob ihre Seite noch da ist.

Jetzt prüfen?</numerusform>
                <numerusform>„Links prüfen“ kontaktiert die Websites aller %n Webadressen der Sammlung, um zu sehen, ob ihre Seiten noch da sind.

Jetzt prüfen?</numerusform>
            </translation>
        </message>
        <message>
            <source>The group "%1" has no http or https address to check.</source>
            <translation>Die Gruppe „%1“ hat keine http- oder https-Adresse zu prüfen.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Checked %1 of %n link...</extracomment>
            <source>Checked %1 of %n links...</source>
            <translation><numerusform>%1 von %n Link geprüft...</numerusform>
                <numerusform>%1 von %n Links geprüft...</numerusform>
            </translation>
        </message>
        <message>
            <source>Cancelled after %1 of %2</source>
            <translation>Abgebrochen nach %1 von %2</translation>
        </message>
        <message>
            <source>Checked %1</source>
            <translation>%1 geprüft</translation>
        </message>
        <message>
            <source>%1: %2 dead, %3 moved, %4 refused.
</source>
            <translation>%1: %2 tot, %3 umgezogen, %4 abgewiesen.
</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The link is alive.</extracomment>
            <source>All %n links are alive.</source>
            <translation><numerusform>Der Link lebt.</numerusform>
                <numerusform>Alle %n Links leben.</numerusform>
            </translation>
        </message>
        <message>
            <source>The check was cancelled before any link answered.</source>
            <translation>Die Prüfung wurde abgebrochen, bevor ein Link antwortete.</translation>
        </message>
        <message>
            <source>The check was cancelled after %1 of %2; none of them is dead, moved or refused.</source>
            <translation>Die Prüfung wurde nach %1 von %2 abgebrochen; keiner davon ist tot, umgezogen oder abgewiesen.</translation>
        </message>
        <message>
            <source>The bookmark file is not a regular file.</source>
            <translation>Die Lesezeichendatei ist keine reguläre Datei.</translation>
        </message>
        <message>
            <source>The bookmark file is larger than 128 MB.</source>
            <translation>Die Lesezeichendatei ist größer als 128 MB.</translation>
        </message>
        <message>
            <source>The bookmark file cannot be read.</source>
            <translation>Die Lesezeichendatei kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>No private temporary folder could be made.</source>
            <translation>Es konnte kein privater temporärer Ordner angelegt werden.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database is missing.</source>
            <translation>Die Lesezeichendatenbank von Firefox fehlt.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database cannot be read.</source>
            <translation>Die Lesezeichendatenbank von Firefox kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The file is not a Firefox bookmark database.</source>
            <translation>Die Datei ist keine Lesezeichendatenbank von Firefox.</translation>
        </message>
        <message>
            <source>Firefox is changing its bookmark database just now. Try again in a moment.</source>
            <translation>Firefox ändert gerade seine Lesezeichendatenbank. Versuchen Sie es gleich noch einmal.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database is not a regular file.</source>
            <translation>Die Lesezeichendatenbank von Firefox ist keine reguläre Datei.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database holds an entry too long for a bookmark.</source>
            <translation>Die Lesezeichendatenbank von Firefox enthält einen Eintrag, der für ein Lesezeichen zu lang ist.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Reading the Firefox bookmark database took longer than %n second, so it was stopped.</extracomment>
            <source>Reading the Firefox bookmark database took longer than %n seconds, so it was stopped.</source>
            <translation><numerusform>Das Lesen der Lesezeichendatenbank von Firefox dauerte länger als %n Sekunde und wurde daher abgebrochen.</numerusform>
                <numerusform>Das Lesen der Lesezeichendatenbank von Firefox dauerte länger als %n Sekunden und wurde daher abgebrochen.</numerusform>
            </translation>
        </message>
        <message>
            <source> (read-only)</source>
            <translation> (schreibgeschützt)</translation>
        </message>
        <message>
            <source>It is damaged and could not be put aside.</source>
            <translation>Er ist beschädigt und konnte nicht beiseitegelegt werden.</translation>
        </message>
        <message>
            <source>replaced: every bookmark, by Import Set</source>
            <translation>ersetzt: alle Lesezeichen, durch „Set importieren“</translation>
        </message>
        <message>
            <source>the settings</source>
            <translation>die Einstellungen</translation>
        </message>
        <message>
            <source>Save Your Bookmarks</source>
            <translation>Ihre Lesezeichen sichern</translation>
        </message>
        <message>
            <source>There was not enough memory to finish the last command. Your stored bookmarks are safe; close other programs and try again.</source>
            <translation>Es war nicht genug Speicher vorhanden, um den letzten Befehl abzuschließen. Ihre gespeicherten Lesezeichen sind sicher; schließen Sie andere Programme und versuchen Sie es erneut.</translation>
        </message>
        <message>
            <source>The bookmark store had the journal of another database beside it. The journal was kept as %1, and the store was opened without it.</source>
            <translation>Neben dem Lesezeichenspeicher lag das Journal einer anderen Datenbank. Das Journal wurde als %1 aufbewahrt, und der Speicher wurde ohne es geöffnet.</translation>
        </message>
        <message>
            <source>The bookmark store %1 cannot be opened. Its journal belongs to another database and could not be put aside.</source>
            <translation>Der Lesezeichenspeicher %1 kann nicht geöffnet werden. Sein Journal gehört zu einer anderen Datenbank und konnte nicht beiseitegelegt werden.</translation>
        </message>
        <message>
            <source>The bookmark store %1 can only be read. %2 Your bookmarks are shown, but no change can be made until Vellumark is started again with a store it can write.</source>
            <translation>Der Lesezeichenspeicher %1 kann nur gelesen werden. %2 Ihre Lesezeichen werden gezeigt, aber keine Änderung ist möglich, bis Vellumark mit einem beschreibbaren Speicher neu gestartet wird.</translation>
        </message>
        <message>
            <source>This change cannot be made: the bookmark store can only be read. %1</source>
            <translation>Diese Änderung ist nicht möglich: Der Lesezeichenspeicher kann nur gelesen werden. %1</translation>
        </message>
        <message>
            <source>The bookmark store %1 cannot be opened. %2</source>
            <translation>Der Lesezeichenspeicher %1 kann nicht geöffnet werden. %2</translation>
        </message>
        <message>
            <source>The bookmark store was damaged. It was kept as %1, and your bookmarks were brought back from the backup of %2.</source>
            <translation>Der Lesezeichenspeicher war beschädigt. Er wurde als %1 aufbewahrt, und Ihre Lesezeichen wurden aus der Sicherung vom %2 zurückgeholt.</translation>
        </message>
        <message>
            <source>The bookmark store was damaged, and there was no backup to bring it back from. It was kept as %1; what could still be read of it was saved into a new store.</source>
            <translation>Der Lesezeichenspeicher war beschädigt, und es gab keine Sicherung, aus der er zurückgeholt werden konnte. Er wurde als %1 aufbewahrt; was noch lesbar war, wurde in einen neuen Speicher übernommen.</translation>
        </message>
        <message>
            <source>The bookmark store was damaged, and there was no backup to bring it back from. It was kept as %1; nothing of it could be read, so a new empty store was made.</source>
            <translation>Der Lesezeichenspeicher war beschädigt, und es gab keine Sicherung, aus der er zurückgeholt werden konnte. Er wurde als %1 aufbewahrt; nichts davon war lesbar, daher wurde ein neuer, leerer Speicher angelegt.</translation>
        </message>
        <message>
            <source>%1 (cannot be read)</source>
            <translation>%1 (nicht lesbar)</translation>
        </message>
        <message>
            <source>added: %1 (%2) in %3</source>
            <translation>hinzugefügt: %1 (%2) in %3</translation>
        </message>
        <message>
            <source>changed: %1 in %2 to %3 (%4) in %5</source>
            <translation>geändert: %1 in %2 zu %3 (%4) in %5</translation>
        </message>
        <message>
            <source>deleted: %1 in %2</source>
            <translation>gelöscht: %1 in %2</translation>
        </message>
        <message>
            <source>added: the group %1</source>
            <translation>hinzugefügt: die Gruppe %1</translation>
        </message>
        <message>
            <source>deleted: the group %1</source>
            <translation>gelöscht: die Gruppe %1</translation>
        </message>
        <message>
            <source>renamed: the group %1 to %2</source>
            <translation>umbenannt: die Gruppe %1 in %2</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: ... and %n more change</extracomment>
            <source>... and %n more changes</source>
            <translation><numerusform>... und %n weitere Änderung</numerusform>
                <numerusform>... und %n weitere Änderungen</numerusform>
            </translation>
        </message>
        <message>
            <source>Vellumark could not store your changes. %1

Nor could it keep your bookmarks as a set file: %2

OK chooses another place for the set file (another disk or a USB stick). Cancel closes without saving them.</source>
            <translation>Vellumark konnte Ihre Änderungen nicht speichern. %1

Es konnte Ihre Lesezeichen auch nicht als Set-Datei aufbewahren: %2

OK wählt einen anderen Ort für die Set-Datei (eine andere Platte oder einen USB-Stick). Abbrechen schließt, ohne sie zu sichern.</translation>
        </message>
        <message>
            <source>These changes were not saved and are lost:

%1</source>
            <translation>Diese Änderungen wurden nicht gespeichert und sind verloren:

%1</translation>
        </message>
        <message>
            <source>These changes were not saved: %1</source>
            <translation>Diese Änderungen wurden nicht gespeichert: %1</translation>
        </message>
        <message>
            <source>Unsaved bookmarks were kept in %1 when Vellumark last closed.

OK merges them into your bookmarks. Cancel leaves the file where it is.</source>
            <translation>Ungesicherte Lesezeichen wurden beim letzten Schließen von Vellumark in %1 aufbewahrt.

OK führt sie mit Ihren Lesezeichen zusammen. Abbrechen lässt die Datei, wo sie ist.</translation>
        </message>
        <message>
            <source>Sync Folder</source>
            <translation>Synchronisierungsordner</translation>
        </message>
        <message>
            <source>No sync folder is set yet. Choose one with File &gt; Sync Settings, then sync.</source>
            <translation>Es ist noch kein Synchronisierungsordner festgelegt. Wählen Sie einen unter Datei &gt; Synchronisierungseinstellungen und synchronisieren Sie dann.</translation>
        </message>
        <message>
            <source>Synced: no changes</source>
            <translation>Synchronisiert: keine Änderungen</translation>
        </message>
        <message>
            <source>No changes</source>
            <translation>Keine Änderungen</translation>
        </message>
        <message>
            <source>larger than 100 MB</source>
            <translation>größer als 100 MB</translation>
        </message>
        <message>
            <source>a symbolic link (sync reads no file through a link)</source>
            <translation>ein symbolischer Link (die Synchronisierung liest keine Datei über einen Link)</translation>
        </message>
        <message>
            <source>unchecked</source>
            <translation>ungeprüft</translation>
        </message>
        <message>
            <source>alive</source>
            <translation>lebt</translation>
        </message>
        <message>
            <source>moved</source>
            <translation>umgezogen</translation>
        </message>
        <message>
            <source>refused</source>
            <translation>abgewiesen</translation>
        </message>
        <message>
            <source>dead</source>
            <translation>tot</translation>
        </message>
        <message>
            <source>skipped</source>
            <translation>übersprungen</translation>
        </message>
        <message>
            <source>not an http or https address</source>
            <translation>keine http- oder https-Adresse</translation>
        </message>
        <message>
            <source>malformed address</source>
            <translation>fehlerhafte Adresse</translation>
        </message>
        <message>
            <source>name lookup failed</source>
            <translation>Namensauflösung fehlgeschlagen</translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>abgebrochen</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>Zeitüberschreitung</translation>
        </message>
        <message>
            <source>out of memory</source>
            <translation>kein Speicher mehr</translation>
        </message>
        <message>
            <source>libcurl refused the request</source>
            <translation>libcurl hat die Anfrage abgewiesen</translation>
        </message>
        <message>
            <source>redirect without a usable address</source>
            <translation>Weiterleitung ohne brauchbare Adresse</translation>
        </message>
        <message>
            <source>redirects to a non-web address</source>
            <translation>leitet auf eine Nicht-Webadresse weiter</translation>
        </message>
        <message>
            <source>redirect loop</source>
            <translation>Weiterleitungsschleife</translation>
        </message>
        <message>
            <source>too large</source>
            <translation>zu groß</translation>
        </message>
        <message>
            <source>no such host</source>
            <translation>unbekannter Rechner</translation>
        </message>
        <message>
            <source>connection refused</source>
            <translation>Verbindung abgewiesen</translation>
        </message>
        <message>
            <source>Vellumark keeps your bookmarks the same on every computer through a folder that your own sync program (Syncthing, Nextcloud, Dropbox, a network share) already carries between them. Each computer writes one file of its own there. Leave the folder empty to stop syncing. Deletions are remembered for good: a computer that was away for months (or a file that comes back from an old copy) takes every deletion made meanwhile when it syncs again and brings nothing deleted back, while its own changes from that time are merged in.</source>
            <translation>Vellumark hält Ihre Lesezeichen auf jedem Rechner gleich, über einen Ordner, den Ihr eigenes Synchronisierungsprogramm (Syncthing, Nextcloud, Dropbox, eine Netzwerkfreigabe) bereits zwischen ihnen abgleicht. Jeder Rechner schreibt dort eine eigene Datei. Lassen Sie den Ordner leer, um die Synchronisierung zu beenden. Löschungen werden dauerhaft gemerkt: Ein Rechner, der monatelang fort war (oder eine Datei, die aus einer alten Kopie zurückkommt), übernimmt beim nächsten Abgleich jede Löschung aus dieser Zeit und bringt nichts Gelöschtes zurück, während seine eigenen Änderungen aus dieser Zeit zusammengeführt werden.</translation>
        </message>
        <message>
            <source>The folder %1 does not exist. Choose a folder that your sync program carries.</source>
            <translation>Der Ordner %1 existiert nicht. Wählen Sie einen Ordner, den Ihr Synchronisierungsprogramm abgleicht.</translation>
        </message>
        <message>
            <source>Vellumark cannot write in %1. Choose a folder you may write in.</source>
            <translation>Vellumark kann nicht in %1 schreiben. Wählen Sie einen Ordner, in den Sie schreiben dürfen.</translation>
        </message>
        <message>
            <source>%1 holds Vellumark's own store, which must never be synced. Choose the folder your sync program carries.</source>
            <translation>%1 enthält den eigenen Speicher von Vellumark, der nie synchronisiert werden darf. Wählen Sie den Ordner, den Ihr Synchronisierungsprogramm abgleicht.</translation>
        </message>
        <message>
            <source>The sync folder %1 cannot be found, so nothing was synced. Is its drive or share connected?</source>
            <translation>Der Synchronisierungsordner %1 wurde nicht gefunden, daher wurde nichts synchronisiert. Ist sein Laufwerk oder seine Freigabe verbunden?</translation>
        </message>
        <message>
            <source>Vellumark left out these files of the sync folder and synced the rest:

%1</source>
            <translation>Vellumark hat diese Dateien des Synchronisierungsordners ausgelassen und den Rest synchronisiert:

%1</translation>
        </message>
        <message>
            <source>%1 (from %2): %3</source>
            <translation>%1 (von %2): %3</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The sync file %1 (from %2) deletes %n of your bookmarks.

OK deletes them. Cancel keeps your bookmarks and takes nothing from that file this time.</extracomment>
            <source>The sync file %1 (from %2) deletes %n of your bookmarks.

OK deletes them. Cancel keeps your bookmarks and takes nothing from that file this time.</source>
            <translation><numerusform>Die Synchronisierungsdatei %1 (von %2) löscht %n Ihrer Lesezeichen.

OK löscht es. Abbrechen behält Ihre Lesezeichen und übernimmt diesmal nichts aus dieser Datei.</numerusform>
                <numerusform>Die Synchronisierungsdatei %1 (von %2) löscht %n Ihrer Lesezeichen.

OK löscht sie. Abbrechen behält Ihre Lesezeichen und übernimmt diesmal nichts aus dieser Datei.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The sync file %1 (from %2) adds %n bookmarks to yours at once.

OK adds them. Cancel keeps your bookmarks as they are and takes nothing from that file this time.</extracomment>
            <source>The sync file %1 (from %2) adds %n bookmarks to yours at once.

OK adds them. Cancel keeps your bookmarks as they are and takes nothing from that file this time.</source>
            <translation><numerusform>Die Synchronisierungsdatei %1 (von %2) fügt Ihren Lesezeichen auf einmal %n Lesezeichen hinzu.

OK fügt es hinzu. Abbrechen lässt Ihre Lesezeichen, wie sie sind, und übernimmt diesmal nichts aus dieser Datei.</numerusform>
                <numerusform>Die Synchronisierungsdatei %1 (von %2) fügt Ihren Lesezeichen auf einmal %n Lesezeichen hinzu.

OK fügt sie hinzu. Abbrechen lässt Ihre Lesezeichen, wie sie sind, und übernimmt diesmal nichts aus dieser Datei.</numerusform>
            </translation>
        </message>
        <message>
            <source>Vellumark could not write %1: %2. Your bookmarks are safe in the store; the file is written at the next sync.</source>
            <translation>Vellumark konnte %1 nicht schreiben: %2. Ihre Lesezeichen sind im Speicher sicher; die Datei wird beim nächsten Abgleich geschrieben.</translation>
        </message>
        <message>
            <source>Synced: %1</source>
            <translation>Synchronisiert: %1</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n added</extracomment>
            <source>%n added</source>
            <translation><numerusform>%n hinzugefügt</numerusform>
                <numerusform>%n hinzugefügt</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n changed</extracomment>
            <source>%n changed</source>
            <translation><numerusform>%n geändert</numerusform>
                <numerusform>%n geändert</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n deleted</extracomment>
            <source>%n deleted</source>
            <translation><numerusform>%n gelöscht</numerusform>
                <numerusform>%n gelöscht</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group added</extracomment>
            <source>%n groups added</source>
            <translation><numerusform>%n Gruppe hinzugefügt</numerusform>
                <numerusform>%n Gruppen hinzugefügt</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group deleted</extracomment>
            <source>%n groups deleted</source>
            <translation><numerusform>%n Gruppe gelöscht</numerusform>
                <numerusform>%n Gruppen gelöscht</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n kept as a copy</extracomment>
            <source>%n kept as a copy</source>
            <translation><numerusform>%n als Kopie behalten</numerusform>
                <numerusform>%n als Kopie behalten</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 von %2</translation>
        </message>
        <message>
            <source>could not be read (%1)</source>
            <translation>konnte nicht gelesen werden (%1)</translation>
        </message>
        <message>
            <source>Open Set File</source>
            <translation>Set-Datei öffnen</translation>
        </message>
        <message>
            <source>&amp;Import</source>
            <translation>&amp;Importieren</translation>
        </message>
        <message>
            <source>&amp;Merge</source>
            <translation>&amp;Zusammenführen</translation>
        </message>
        <message>
            <source>Usage: vellumark [OPTION]...
   or: vellumark COMMAND [ARGUMENT]...
   or: vellumark FILE.VLM...   (the window asks: import or merge the set file)
Keeps your web addresses in named groups and opens them in your web browser.

  -h, --help       show this help and exit
  -v, --version    show the version and exit

Commands, run without a window (vellumark COMMAND --help tells more):
  add URL          add a bookmark
  list             list the bookmarks
  groups           list the groups
  find WORD...     find bookmarks as Edit &gt; Find does
  export [FILE]    write the bookmarks to a file
  import FILE      read bookmarks from a file
  delete GROUP NAME        delete a bookmark
  move GROUP NAME TARGET   move a bookmark to another group

Qt's own options (such as -platform NAME) are taken as well.
The bookmarks are kept in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
the window's size and place in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</source>
            <translation>Aufruf: vellumark [OPTION]...
  oder: vellumark BEFEHL [ARGUMENT]...
  oder: vellumark DATEI.VLM...  (das Fenster fragt: die Set-Datei importieren oder zusammenführen)
Bewahrt Ihre Webadressen in benannten Gruppen auf und öffnet sie in Ihrem Webbrowser.

  -h, --help       diese Hilfe zeigen und beenden
  -v, --version    die Version zeigen und beenden

Befehle, ohne Fenster ausgeführt (vellumark BEFEHL --help sagt mehr):
  add URL          ein Lesezeichen hinzufügen
  list             die Lesezeichen auflisten
  groups           die Gruppen auflisten
  find WORT...     Lesezeichen finden wie Bearbeiten &gt; Suchen
  export [DATEI]   die Lesezeichen in eine Datei schreiben
  import DATEI     Lesezeichen aus einer Datei lesen
  delete GRUPPE NAME        ein Lesezeichen löschen
  move GRUPPE NAME ZIEL     ein Lesezeichen in eine andere Gruppe verschieben

Qts eigene Optionen (etwa -platform NAME) werden ebenfalls angenommen.
Die Lesezeichen liegen in $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
Größe und Lage des Fensters in $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</translation>
        </message>
        <message>
            <source>Open the set file %1?

Import replaces the whole collection with the file's groups and bookmarks (Restore From Backup can bring the collection back). Merge adds the groups and bookmarks the collection does not hold yet.</source>
            <translation>Die Set-Datei %1 öffnen?

Importieren ersetzt die ganze Sammlung durch die Gruppen und Lesezeichen der Datei („Aus Sicherung wiederherstellen“ kann die Sammlung zurückholen). Zusammenführen fügt die Gruppen und Lesezeichen hinzu, die die Sammlung noch nicht enthält.</translation>
        </message>
        <message>
            <source>%1 cannot be found.</source>
            <translation>%1 wurde nicht gefunden.</translation>
        </message>
        <message>
            <source>%1 is not a file that can be opened as a set file.</source>
            <translation>%1 ist keine Datei, die als Set-Datei geöffnet werden kann.</translation>
        </message>
        <message>
            <source>%1 names no file on this computer.</source>
            <translation>%1 nennt keine Datei auf diesem Rechner.</translation>
        </message>
        <message>
            <source>The address must not hold control characters (a line break, a tab).</source>
            <translation>Die Adresse darf keine Steuerzeichen enthalten (einen Zeilenumbruch, einen Tabulator).</translation>
        </message>
        <message>
            <source>Storing the links...</source>
            <translation>Die Links werden gespeichert...</translation>
        </message>
        <message>
            <source>Reading and merging the sync folder...</source>
            <translation>Der Synchronisierungsordner wird gelesen und zusammengeführt...</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n bookmark is too large to sync (over 1 MB of address, name and details) and stays on this computer only; the rest of your bookmarks sync as usual.</extracomment>
            <source>%n bookmarks are too large to sync (over 1 MB of address, name and details) and stay on this computer only; the rest of your bookmarks sync as usual.</source>
            <translation><numerusform>%n Lesezeichen ist zu groß zum Synchronisieren (über 1 MB an Adresse, Name und Details) und bleibt nur auf diesem Rechner; alle anderen Lesezeichen werden wie gewohnt synchronisiert.</numerusform>
                <numerusform>%n Lesezeichen sind zu groß zum Synchronisieren (über 1 MB an Adresse, Name und Details) und bleiben nur auf diesem Rechner; alle anderen Lesezeichen werden wie gewohnt synchronisiert.</numerusform>
            </translation>
        </message>
    </context>
</TS>
