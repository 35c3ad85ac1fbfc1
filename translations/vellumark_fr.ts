<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>Vellumark</name>
        <message>
            <source>About Vellumark</source>
            <translation>À propos de Vellumark</translation>
        </message>
        <message>
            <source>Vellumark Version 1.0.004</source>
            <translation>Vellumark version 1.0.004</translation>
        </message>
        <message>
            <source>Build date: 31.07.98</source>
            <translation>Date de compilation : 31.07.98</translation>
        </message>
        <message>
            <source>Written by</source>
            <translation>Écrit par</translation>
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
            <translation>Ce programme contient des portions de code librement distribué. Ce code et bien d'autres choses se trouvent sur</translation>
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
            <translation>&amp;Ouvrir</translation>
        </message>
        <message>
            <source>Add Group</source>
            <translation>Ajouter un groupe</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Add URL</source>
            <translation>Ajouter une adresse</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Nom :</translation>
        </message>
        <message>
            <source>URL:</source>
            <translation>Adresse :</translation>
        </message>
        <message>
            <source>Move To...</source>
            <translation>Déplacer vers...</translation>
        </message>
        <message>
            <source>Rename Group</source>
            <translation>Renommer le groupe</translation>
        </message>
        <message>
            <source>New name:</source>
            <translation>Nouveau nom :</translation>
        </message>
        <message>
            <source>Restore From Backup</source>
            <translation>Restaurer depuis une sauvegarde</translation>
        </message>
        <message>
            <source>Bring back the bookmarks of:</source>
            <translation>Restaurer les signets de :</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>Address:</source>
            <translation>Adresse :</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>&amp;Words:</source>
            <translation>&amp;Mots :</translation>
        </message>
        <message>
            <source>Find Duplicates</source>
            <translation>Rechercher les doublons</translation>
        </message>
        <message>
            <source>These bookmarks lead to the same address. The checked ones are deleted; Restore Deleted Items brings them back.</source>
            <translation>Ces signets mènent à la même adresse. Ceux qui sont cochés sont supprimés ; « Restaurer les éléments supprimés » les ramène.</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Supprimer</translation>
        </message>
        <message>
            <source>Import From Browser</source>
            <translation>Importer depuis un navigateur</translation>
        </message>
        <message>
            <source>Browser profile:</source>
            <translation>Profil du navigateur :</translation>
        </message>
        <message>
            <source>Checking Links</source>
            <translation>Vérification des liens</translation>
        </message>
        <message>
            <source>Checking links...</source>
            <translation>Vérification des liens...</translation>
        </message>
        <message>
            <source>Fetching Icons</source>
            <translation>Récupération des icônes</translation>
        </message>
        <message>
            <source>Fetching icons...</source>
            <translation>Récupération des icônes...</translation>
        </message>
        <message>
            <source>Sync Settings</source>
            <translation>Paramètres de synchronisation</translation>
        </message>
        <message>
            <source>Vellumark keeps your bookmarks the same on every computer through a folder that your own sync program (Syncthing, Nextcloud, Dropbox, a network share) already carries between them. Each computer writes one file of its own there. Leave the folder empty to stop syncing.</source>
            <translation type="vanished">Vellumark garde vos signets identiques sur chaque ordinateur grâce à un dossier que votre propre programme de synchronisation (Syncthing, Nextcloud, Dropbox, un partage réseau) transporte déjà entre eux. Chaque ordinateur y écrit un fichier qui lui est propre. Laissez le dossier vide pour arrêter la synchronisation.</translation>
        </message>
        <message>
            <source>Sync &amp;folder:</source>
            <translation>&amp;Dossier de synchronisation :</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Parcourir...</translation>
        </message>
        <message>
            <source>Check Links</source>
            <translation>Vérifier les liens</translation>
        </message>
        <message>
            <source>Connect Browsers</source>
            <translation>Connecter les navigateurs</translation>
        </message>
        <message>
            <source>Tick the browsers whose Vellumark extension may add and find bookmarks. The extension talks to Vellumark through a small program, vellumark-bridge, which the browser is told about here.</source>
            <translation>Cochez les navigateurs dont l'extension Vellumark peut ajouter et trouver des signets. L'extension communique avec Vellumark par un petit programme, vellumark-bridge, que le navigateur apprend à connaître ici.</translation>
        </message>
        <message>
            <source>Add From Any Browser</source>
            <translation>Ajouter depuis n'importe quel navigateur</translation>
        </message>
        <message>
            <source>A bookmark with this address adds the page you are reading in any browser to Vellumark, which shows Add URL filled in and adds nothing until you press OK. Drag the link below to the browser's bookmarks toolbar, or copy the address into a new bookmark there.</source>
            <translation>Un signet avec cette adresse ajoute à Vellumark la page que vous lisez, dans n'importe quel navigateur ; Vellumark affiche « Ajouter une adresse » rempli et n'ajoute rien avant que vous appuyiez sur OK. Faites glisser le lien ci-dessous vers la barre de signets du navigateur, ou copiez l'adresse dans un nouveau signet.</translation>
        </message>
        <message>
            <source>Add to Vellumark</source>
            <translation>Ajouter à Vellumark</translation>
        </message>
        <message>
            <source>&amp;Bookmarklet:</source>
            <translation>&amp;Bookmarklet :</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Copier</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>&amp;Edit...</source>
            <translation>&amp;Modifier...</translation>
        </message>
        <message>
            <source>&amp;Move To...</source>
            <translation>&amp;Déplacer vers...</translation>
        </message>
        <message>
            <source>D&amp;elete</source>
            <translation>&amp;Supprimer</translation>
        </message>
        <message>
            <source>Save As &amp;File...</source>
            <translation>Enregistrer comme &amp;fichier...</translation>
        </message>
        <message>
            <source>&amp;Connect</source>
            <translation>&amp;Ouvrir</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Fichier</translation>
        </message>
        <message>
            <source>E&amp;xport Set...</source>
            <translation>E&amp;xporter l'ensemble...</translation>
        </message>
        <message>
            <source>I&amp;mport Set...</source>
            <translation>&amp;Importer un ensemble...</translation>
        </message>
        <message>
            <source>Me&amp;rge Set...</source>
            <translation>&amp;Fusionner un ensemble...</translation>
        </message>
        <message>
            <source>Res&amp;tore From Backup...</source>
            <translation>&amp;Restaurer depuis une sauvegarde...</translation>
        </message>
        <message>
            <source>Save As Internet Document...</source>
            <translation>Enregistrer comme document Internet...</translation>
        </message>
        <message>
            <source>&amp;Extract Links From Internet Document...</source>
            <translation>&amp;Extraire les liens d'un document Internet...</translation>
        </message>
        <message>
            <source>Import from &amp;Browser...</source>
            <translation>Importer depuis un &amp;navigateur...</translation>
        </message>
        <message>
            <source>Export &amp;for Browsers...</source>
            <translation>Exporter &amp;pour les navigateurs...</translation>
        </message>
        <message>
            <source>&amp;Sync Now</source>
            <translation>&amp;Synchroniser maintenant</translation>
        </message>
        <message>
            <source>Sync Setti&amp;ngs...</source>
            <translation>Paramètres de s&amp;ynchronisation...</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Quitter</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>É&amp;dition</translation>
        </message>
        <message>
            <source>Restore &amp;Deleted Items</source>
            <translation>Restaurer les éléments &amp;supprimés</translation>
        </message>
        <message>
            <source>&amp;Find...</source>
            <translation>&amp;Rechercher...</translation>
        </message>
        <message>
            <source>Find D&amp;uplicates...</source>
            <translation>Rechercher les &amp;doublons...</translation>
        </message>
        <message>
            <source>Check &amp;Links...</source>
            <translation>Vérifier les &amp;liens...</translation>
        </message>
        <message>
            <source>Fetch &amp;Icons...</source>
            <translation>Récupérer les &amp;icônes...</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Affichage</translation>
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation>&amp;Grandes icônes</translation>
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation>&amp;Petites icônes</translation>
        </message>
        <message>
            <source>&amp;List</source>
            <translation>&amp;Liste</translation>
        </message>
        <message>
            <source>&amp;Details</source>
            <translation>&amp;Détails</translation>
        </message>
        <message>
            <source>Use &amp;Old-fashioned Icons</source>
            <translation>Icônes à l'&amp;ancienne</translation>
        </message>
        <message>
            <source>Show &amp;Tags and Dates</source>
            <translation>Afficher é&amp;tiquettes et dates</translation>
        </message>
        <message>
            <source>&amp;Group</source>
            <translation>&amp;Groupe</translation>
        </message>
        <message>
            <source>&amp;Add...</source>
            <translation>&amp;Ajouter...</translation>
        </message>
        <message>
            <source>&amp;Rename...</source>
            <translation>&amp;Renommer...</translation>
        </message>
        <message>
            <source>Check Links in &amp;Group...</source>
            <translation>Vérifier les liens du &amp;groupe...</translation>
        </message>
        <message>
            <source>Fetch &amp;Icons</source>
            <translation>Récupérer les &amp;icônes</translation>
        </message>
        <message>
            <source>&amp;Item</source>
            <translation>É&amp;lément</translation>
        </message>
        <message>
            <source>&amp;Add New...</source>
            <translation>&amp;Ajouter un nouveau...</translation>
        </message>
        <message>
            <source>&amp;Settings</source>
            <translation>&amp;Paramètres</translation>
        </message>
        <message>
            <source>Auto E&amp;xport</source>
            <translation>E&amp;xport automatique</translation>
        </message>
        <message>
            <source>&amp;Delete Source Files</source>
            <translation>&amp;Supprimer les fichiers source</translation>
        </message>
        <message>
            <source>Fetch Icons of &amp;New Bookmarks</source>
            <translation>Récupérer les icônes des &amp;nouveaux signets</translation>
        </message>
        <message>
            <source>Connect &amp;Browsers...</source>
            <translation>&amp;Connecter les navigateurs...</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>A&amp;ide</translation>
        </message>
        <message>
            <source>Add From Any &amp;Browser...</source>
            <translation>Ajouter depuis n'importe quel &amp;navigateur...</translation>
        </message>
        <message>
            <source>&amp;About Vellumark...</source>
            <translation>À &amp;propos de Vellumark...</translation>
        </message>
        <message>
            <source>Deletes the current group of bookmarks</source>
            <translation>Supprime le groupe de signets actuel</translation>
        </message>
        <message>
            <source>Delete group</source>
            <translation>Supprimer le groupe</translation>
        </message>
        <message>
            <source>Adds new group of bookmarks</source>
            <translation>Ajoute un nouveau groupe de signets</translation>
        </message>
        <message>
            <source>Add group</source>
            <translation>Ajouter un groupe</translation>
        </message>
        <message>
            <source>Deletes the currently selected URL</source>
            <translation>Supprime l'adresse sélectionnée</translation>
        </message>
        <message>
            <source>Delete URL</source>
            <translation>Supprimer l'adresse</translation>
        </message>
        <message>
            <source>Exports URL set in an external file</source>
            <translation>Exporte l'ensemble d'adresses dans un fichier externe</translation>
        </message>
        <message>
            <source>Export set</source>
            <translation>Exporter l'ensemble</translation>
        </message>
        <message>
            <source>Imports set of URLs from file</source>
            <translation>Importe un ensemble d'adresses depuis un fichier</translation>
        </message>
        <message>
            <source>Import set</source>
            <translation>Importer un ensemble</translation>
        </message>
        <message>
            <source>Adds new URL</source>
            <translation>Ajoute une nouvelle adresse</translation>
        </message>
        <message>
            <source>Moves URL into another group</source>
            <translation>Déplace l'adresse dans un autre groupe</translation>
        </message>
        <message>
            <source>Move URL</source>
            <translation>Déplacer l'adresse</translation>
        </message>
        <message>
            <source>Renames the current group</source>
            <translation>Renomme le groupe actuel</translation>
        </message>
        <message>
            <source>Rename group</source>
            <translation>Renommer le groupe</translation>
        </message>
        <message>
            <source>Opens URL editor</source>
            <translation>Ouvre l'éditeur d'adresse</translation>
        </message>
        <message>
            <source>Edit URL</source>
            <translation>Modifier l'adresse</translation>
        </message>
        <message>
            <source>Restores all the items deleted after the programme's start</source>
            <translation>Restaure tous les éléments supprimés depuis le démarrage du programme</translation>
        </message>
        <message>
            <source>Restore deleted</source>
            <translation>Restaurer les éléments supprimés</translation>
        </message>
        <message>
            <source>Merges the current URL set with a set from file</source>
            <translation>Fusionne l'ensemble actuel avec un ensemble venant d'un fichier</translation>
        </message>
        <message>
            <source>Merge set</source>
            <translation>Fusionner un ensemble</translation>
        </message>
        <message>
            <source>Exports the selected bookmarks as an URL file</source>
            <translation>Exporte les signets sélectionnés comme fichier URL</translation>
        </message>
        <message>
            <source>Save as URL</source>
            <translation>Enregistrer comme URL</translation>
        </message>
        <message>
            <source>Save current group as an HTML file</source>
            <translation>Enregistre le groupe actuel comme fichier HTML</translation>
        </message>
        <message>
            <source>Save group as HTML</source>
            <translation>Enregistrer le groupe en HTML</translation>
        </message>
        <message>
            <source>Checks every web address of the collection</source>
            <translation>Vérifie chaque adresse web de la collection</translation>
        </message>
        <message>
            <source>Check links</source>
            <translation>Vérifier les liens</translation>
        </message>
        <message>
            <source>Checks the web addresses of the current group</source>
            <translation>Vérifie les adresses web du groupe actuel</translation>
        </message>
        <message>
            <source>Check group</source>
            <translation>Vérifier le groupe</translation>
        </message>
        <message>
            <source>Fetches the icon of every site of the collection</source>
            <translation>Récupère l'icône de chaque site de la collection</translation>
        </message>
        <message>
            <source>Fetch icons</source>
            <translation>Récupérer les icônes</translation>
        </message>
        <message>
            <source>Fetches the icons of the current group's sites</source>
            <translation>Récupère les icônes des sites du groupe actuel</translation>
        </message>
        <message>
            <source>Fetches the icon of the site of each bookmark you add</source>
            <translation>Récupère l'icône du site de chaque signet que vous ajoutez</translation>
        </message>
        <message>
            <source>Fetch icons of new bookmarks</source>
            <translation>Récupérer les icônes des nouveaux signets</translation>
        </message>
        <message>
            <source>Finds bookmarks by words of their name, address or group</source>
            <translation>Trouve des signets par des mots de leur nom, de leur adresse ou de leur groupe</translation>
        </message>
        <message>
            <source>Finds bookmarks that lead to the same address</source>
            <translation>Trouve les signets qui mènent à la même adresse</translation>
        </message>
        <message>
            <source>Find duplicates</source>
            <translation>Rechercher les doublons</translation>
        </message>
        <message>
            <source>Syncs the bookmarks with your other computers now</source>
            <translation>Synchronise maintenant les signets avec vos autres ordinateurs</translation>
        </message>
        <message>
            <source>Sync now</source>
            <translation>Synchroniser maintenant</translation>
        </message>
        <message>
            <source>Chooses the folder the bookmarks are synced through</source>
            <translation>Choisit le dossier par lequel les signets sont synchronisés</translation>
        </message>
        <message>
            <source>Sync settings</source>
            <translation>Paramètres de synchronisation</translation>
        </message>
        <message>
            <source>Lets the browsers' Vellumark extension add and find bookmarks</source>
            <translation>Permet à l'extension Vellumark des navigateurs d'ajouter et de trouver des signets</translation>
        </message>
        <message>
            <source>Connect browsers</source>
            <translation>Connecter les navigateurs</translation>
        </message>
        <message>
            <source>Shows a bookmarklet that adds the browser's page to Vellumark</source>
            <translation>Affiche un bookmarklet qui ajoute la page du navigateur à Vellumark</translation>
        </message>
        <message>
            <source>Add from browser</source>
            <translation>Ajouter depuis le navigateur</translation>
        </message>
        <message>
            <source>Bookmarks</source>
            <translation>Signets</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>Group</source>
            <translation>Groupe</translation>
        </message>
        <message>
            <source>Group name</source>
            <translation>Nom du groupe</translation>
        </message>
        <message>
            <source>Target group</source>
            <translation>Groupe cible</translation>
        </message>
        <message>
            <source>Found bookmarks</source>
            <translation>Signets trouvés</translation>
        </message>
        <message>
            <source>Duplicate bookmarks</source>
            <translation>Signets en double</translation>
        </message>
        <message>
            <source>Checked links</source>
            <translation>Liens vérifiés</translation>
        </message>
        <message>
            <source>More buttons</source>
            <translation>Autres boutons</translation>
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
            <translation type="vanished">Utilisation : vellumark [OPTION]...
         ou : vellumark COMMANDE [ARGUMENT]...
Garde vos adresses web dans des groupes nommés et les ouvre dans votre navigateur web.

  -h, --help       afficher cette aide et quitter
  -v, --version    afficher la version et quitter

Commandes, exécutées sans fenêtre (vellumark COMMANDE --help en dit plus) :
  add URL          ajouter un signet
  list             lister les signets
  groups           lister les groupes
  find MOT...      trouver des signets comme Édition &gt; Rechercher
  export [FICHIER] écrire les signets dans un fichier
  import FICHIER   lire des signets depuis un fichier
  delete GROUPE NOM         supprimer un signet
  move GROUPE NOM CIBLE     déplacer un signet vers un autre groupe

Les options propres à Qt (comme -platform NOM) sont aussi acceptées.
Les signets sont gardés dans $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
la taille et la place de la fenêtre dans $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</translation>
        </message>
        <message>
            <source>vellumark: cannot open the display; run it in a desktop session (DISPLAY or WAYLAND_DISPLAY)
</source>
            <translation>vellumark : impossible d'ouvrir l'affichage ; lancez-le dans une session de bureau (DISPLAY ou WAYLAND_DISPLAY)
</translation>
        </message>
        <message>
            <source>vellumark: no display; run it in a desktop session (DISPLAY or WAYLAND_DISPLAY)
</source>
            <translation>vellumark : aucun affichage ; lancez-le dans une session de bureau (DISPLAY ou WAYLAND_DISPLAY)
</translation>
        </message>
        <message>
            <source>Bookmark Name</source>
            <translation>Nom du signet</translation>
        </message>
        <message>
            <source>Univeral Resource Locator</source>
            <translation>Adresse (URL)</translation>
        </message>
        <message>
            <source>Reading the bookmarks...</source>
            <translation>Lecture des signets...</translation>
        </message>
        <message>
            <source>Finishing the work in progress...</source>
            <translation>Fin du travail en cours...</translation>
        </message>
        <message>
            <source>There are no saved groups. Trying to restore groups from the file...</source>
            <translation>Il n'y a aucun groupe enregistré. Tentative de restauration des groupes depuis le fichier...</translation>
        </message>
        <message>
            <source>Groups are not restored. To add new bookmarks, you need to create at least one group.</source>
            <translation>Les groupes n'ont pas été restaurés. Pour ajouter de nouveaux signets, vous devez créer au moins un groupe.</translation>
        </message>
        <message>
            <source>Your bookmarks were saved in %1. Use Import Set to bring them back once the store can be written.</source>
            <translation>Vos signets ont été enregistrés dans %1. Utilisez « Importer un ensemble » pour les ramener dès que le magasin peut être écrit.</translation>
        </message>
        <message>
            <source>Vellumark could not store your changes. %1

OK tries again. Cancel saves your bookmarks as a set file.</source>
            <translation>Vellumark n'a pas pu enregistrer vos modifications. %1

OK réessaie. Annuler enregistre vos signets dans un fichier d'ensemble.</translation>
        </message>
        <message>
            <source>%1 The bookmarks were saved in %2</source>
            <translation>%1 Les signets ont été enregistrés dans %2</translation>
        </message>
        <message>
            <source>Vellumark could not store your last change. %1

The change stays in the window and is stored with your next change or when you exit.</source>
            <translation>Vellumark n'a pas pu enregistrer votre dernière modification. %1

La modification reste dans la fenêtre et sera enregistrée avec votre prochaine modification ou à la fermeture.</translation>
        </message>
        <message>
            <source>Vellumark could not make a backup of your bookmarks in %1. Your bookmarks are safe in the store; the backup is tried again later.</source>
            <translation>Vellumark n'a pas pu faire de sauvegarde de vos signets dans %1. Vos signets sont en sécurité dans le magasin ; la sauvegarde sera retentée plus tard.</translation>
        </message>
        <message>
            <source>Vellumark was asked to open a link it does not understand. It only takes vellumark://add?url=ADDRESS&amp;title=TITLE.</source>
            <translation>Vellumark a été invité à ouvrir un lien qu'il ne comprend pas. Il n'accepte que vellumark://add?url=ADDRESS&amp;title=TITLE.</translation>
        </message>
        <message>
            <source>The vellumark:// link is too long to be added.</source>
            <translation>Le lien vellumark:// est trop long pour être ajouté.</translation>
        </message>
        <message>
            <source>The vellumark:// link is damaged: its address or title is not percent-encoded UTF-8.</source>
            <translation>Le lien vellumark:// est endommagé : son adresse ou son titre n'est pas de l'UTF-8 encodé en pourcentage.</translation>
        </message>
        <message>
            <source>The vellumark:// link names no address to add.</source>
            <translation>Le lien vellumark:// ne nomme aucune adresse à ajouter.</translation>
        </message>
        <message>
            <source>The vellumark:// link asks to add an address that is not a web address (http, https or ftp). Vellumark does not add it.</source>
            <translation>Le lien vellumark:// demande d'ajouter une adresse qui n'est pas une adresse web (http, https ou ftp). Vellumark ne l'ajoute pas.</translation>
        </message>
        <message>
            <source>Browser</source>
            <translation>Navigateur</translation>
        </message>
        <message>
            <source>Folder</source>
            <translation>Dossier</translation>
        </message>
        <message>
            <source>No browser was found in your home folder: Firefox, Chromium, Google Chrome, Brave, Vivaldi and Microsoft Edge are looked for, with their Flatpak and Snap versions.</source>
            <translation>Aucun navigateur n'a été trouvé dans votre dossier personnel : Firefox, Chromium, Google Chrome, Brave, Vivaldi et Microsoft Edge sont recherchés, avec leurs versions Flatpak et Snap.</translation>
        </message>
        <message>
            <source>The bookmarklet is on the clipboard. Make a new bookmark in your browser and paste it as its address.</source>
            <translation>Le bookmarklet est dans le presse-papiers. Créez un nouveau signet dans votre navigateur et collez-le comme adresse.</translation>
        </message>
        <message>
            <source>Vellumark could not connect %1: %2</source>
            <translation>Vellumark n'a pas pu connecter %1 : %2</translation>
        </message>
        <message>
            <source>Vellumark could not disconnect %1: %2</source>
            <translation>Vellumark n'a pas pu déconnecter %1 : %2</translation>
        </message>
        <message>
            <source>Export for Browsers</source>
            <translation>Exporter pour les navigateurs</translation>
        </message>
        <message>
            <source>HTML Documents|*.html|XBEL Bookmarks|*.xbel|Vellumark JSON|*.json||</source>
            <translation>Documents HTML|*.html|Signets XBEL|*.xbel|JSON Vellumark|*.json||</translation>
        </message>
        <message>
            <source>Extract Links From Internet Document</source>
            <translation>Extraire les liens d'un document Internet</translation>
        </message>
        <message>
            <source>HTML Documents|*.htm;*.html|Bookmark Files|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|All Files|*||</source>
            <translation>Documents HTML|*.htm;*.html|Fichiers de signets|*.xbel;*.xml;*.json;*.jsonlz4;*.csv|Tous les fichiers|*||</translation>
        </message>
        <message>
            <source>Extracted Links</source>
            <translation>Liens extraits</translation>
        </message>
        <message>
            <source>Reading the links...</source>
            <translation>Lecture des liens...</translation>
        </message>
        <message>
            <source>%1 is not a file: no links were read.</source>
            <translation>%1 n'est pas un fichier : aucun lien n'a été lu.</translation>
        </message>
        <message>
            <source>%1 is larger than 1 GB: no links were read.</source>
            <translation>%1 dépasse 1 Go : aucun lien n'a été lu.</translation>
        </message>
        <message>
            <source>No profile of Firefox, Chromium, Chrome, Brave, Edge, Vivaldi or Falkon and no KDE bookmarks were found in %1.</source>
            <translation>Aucun profil de Firefox, Chromium, Chrome, Brave, Edge, Vivaldi ou Falkon et aucun signet KDE n'a été trouvé dans %1.</translation>
        </message>
        <message>
            <source>No links were read from %1. %2</source>
            <translation>Aucun lien n'a été lu depuis %1. %2</translation>
        </message>
        <message>
            <source>%1 holds no links.</source>
            <translation>%1 ne contient aucun lien.</translation>
        </message>
        <message>
            <source>Every link of %1 is in the collection already.</source>
            <translation>Chaque lien de %1 est déjà dans la collection.</translation>
        </message>
        <message>
            <source>Add %1 in %2?</source>
            <translation>Ajouter %1 dans %2 ?</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n link</extracomment>
            <source>%n links</source>
            <translation><numerusform>%n lien</numerusform>
                <numerusform>%n liens</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group</extracomment>
            <source>%n groups</source>
            <translation><numerusform>%n groupe</numerusform>
                <numerusform>%n groupes</numerusform>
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
            <translation>Utilisation : vellumark add URL [--name NOM] [--group GROUPE] [--tags A,B] [--note TEXTE] [--json]
Ajoute un signet et l'affiche tel qu'il a été enregistré.

  --name NOM     son nom (par défaut : l'adresse) ; un nom que le groupe a déjà
                 avec une autre adresse prend le premier libre « NOM (2) », « NOM (3) »...
  --group GROUPE son groupe (par défaut : le dernier affiché par la fenêtre) ; un groupe
                 qui n'existe pas est créé
  --tags A,B     ses étiquettes, séparées par des virgules
  --note TEXTE   sa note
  --json         l'afficher comme un objet JSON
</translation>
        </message>
        <message>
            <source>Usage: vellumark list [--group GROUP] [--json]
Lists the bookmarks of every group, or of one group: name, address and group,
separated by tabs, one bookmark a line.

  --group GROUP  only this group's bookmarks
  --json         one JSON object a bookmark, one a line
</source>
            <translation>Utilisation : vellumark list [--group GROUPE] [--json]
Liste les signets de chaque groupe, ou d'un groupe : nom, adresse et groupe,
séparés par des tabulations, un signet par ligne.

  --group GROUPE seulement les signets de ce groupe
  --json         un objet JSON par signet, un par ligne
</translation>
        </message>
        <message>
            <source>Usage: vellumark groups [--json]
Lists the group names in the window's order, one a line.

  --json         one JSON object ({"group": NAME}) a line
</source>
            <translation>Utilisation : vellumark groups [--json]
Liste les noms des groupes dans l'ordre de la fenêtre, un par ligne.

  --json         un objet JSON ({"group": NOM}) par ligne
</translation>
        </message>
        <message>
            <source>Usage: vellumark find WORD... [--json]
Lists the bookmarks whose name, address or group holds every word, as Edit &gt; Find
finds them (ignoring case and accents; #WORD matches a tag).

  --json         one JSON object a bookmark, one a line
</source>
            <translation>Utilisation : vellumark find MOT... [--json]
Liste les signets dont le nom, l'adresse ou le groupe contient chaque mot, comme Édition &gt; Rechercher
les trouve (sans tenir compte de la casse ni des accents ; #MOT correspond à une étiquette).

  --json         un objet JSON par signet, un par ligne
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
            <translation>Utilisation : vellumark export [--format html|browser|vlm|json] [FICHIER|-]
Écrit chaque signet dans FICHIER, ou sur la sortie standard (- ou aucun FICHIER).

  --format vlm      un fichier d'ensemble, comme l'écrit Fichier &gt; Exporter l'ensemble (par défaut)
  --format html     un document HTML, comme l'écrit Enregistrer comme document Internet
  --format browser  un fichier de signets que les navigateurs importent, comme l'écrit Exporter pour les navigateurs
  --format json     un objet JSON par signet, un par ligne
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
            <translation>Utilisation : vellumark import [--merge] FICHIER
Lit un fichier d'ensemble (.VLM), un fichier de signets d'un navigateur ou un document HTML.
Un fichier d'ensemble remplace tous les signets, comme Fichier &gt; Importer un ensemble ; avec --merge seul
ce que le magasin ne contient pas encore est ajouté, comme Fusionner un ensemble. Les liens d'un
fichier de signets ou d'un document sont ajoutés, comme Extraire les liens les ajoute. Une sauvegarde du
magasin est faite d'abord (Fichier &gt; Restaurer depuis une sauvegarde la ramène).

  --merge        ajouter aux signets au lieu de les remplacer
</translation>
        </message>
        <message>
            <source>Usage: vellumark delete GROUP NAME
Deletes the bookmark NAME of the group GROUP (both ignoring case).
</source>
            <translation>Utilisation : vellumark delete GROUPE NOM
Supprime le signet NOM du groupe GROUPE (tous deux sans tenir compte de la casse).
</translation>
        </message>
        <message>
            <source>Usage: vellumark move GROUP NAME TARGET
Moves the bookmark NAME of the group GROUP into the group TARGET, which must
exist; a name TARGET holds already takes the first free "NAME (2)".
</source>
            <translation>Utilisation : vellumark move GROUPE NOM CIBLE
Déplace le signet NOM du groupe GROUPE dans le groupe CIBLE, qui doit
exister ; un nom que CIBLE a déjà prend le premier libre « NOM (2) ».
</translation>
        </message>
        <message>
            <source>The address must not be empty.</source>
            <translation>L'adresse ne doit pas être vide.</translation>
        </message>
        <message>
            <source>The store holds no group: no file was written.</source>
            <translation>Le magasin ne contient aucun groupe : aucun fichier n'a été écrit.</translation>
        </message>
        <message>
            <source>vellumark: unknown command '%1'. Try 'vellumark --help'.
</source>
            <translation>vellumark : commande inconnue « %1 ». Essayez « vellumark --help ».
</translation>
        </message>
        <message>
            <source>vellumark %1: unknown option '%2'. Try 'vellumark %1 --help'.
</source>
            <translation>vellumark %1 : option inconnue « %2 ». Essayez « vellumark %1 --help ».
</translation>
        </message>
        <message>
            <source>vellumark: unknown option or argument '%1'. Try 'vellumark --help'.
</source>
            <translation>vellumark : option ou argument inconnu « %1 ». Essayez « vellumark --help ».
</translation>
        </message>
        <message>
            <source>vellumark %1: option '%2' needs a value. Try 'vellumark %1 --help'.
</source>
            <translation>vellumark %1 : l'option « %2 » demande une valeur. Essayez « vellumark %1 --help ».
</translation>
        </message>
        <message>
            <source>vellumark %1: wrong arguments. Usage: %2
</source>
            <translation>vellumark %1 : arguments erronés. Utilisation : %2
</translation>
        </message>
        <message>
            <source>vellumark export: unknown format '%1' (html, browser, vlm or json).
</source>
            <translation>vellumark export : format inconnu « %1 » (html, browser, vlm ou json).
</translation>
        </message>
        <message>
            <source>There is no bookmark "%1" in the group "%2".</source>
            <translation>Il n'y a pas de signet « %1 » dans le groupe « %2 ».</translation>
        </message>
        <message>
            <source>There is no group "%1".</source>
            <translation>Il n'y a pas de groupe « %1 ».</translation>
        </message>
        <message>
            <source>Already there: %1 (%2) in %3 (a new group)
</source>
            <translation>Déjà présent : %1 (%2) dans %3 (un nouveau groupe)
</translation>
        </message>
        <message>
            <source>Already there: %1 (%2) in %3
</source>
            <translation>Déjà présent : %1 (%2) dans %3
</translation>
        </message>
        <message>
            <source>Added: %1 (%2) in %3 (a new group)
</source>
            <translation>Ajouté : %1 (%2) dans %3 (un nouveau groupe)
</translation>
        </message>
        <message>
            <source>Added: %1 (%2) in %3
</source>
            <translation>Ajouté : %1 (%2) dans %3
</translation>
        </message>
        <message>
            <source>Deleted: %1 from %2
</source>
            <translation>Supprimé : %1 de %2
</translation>
        </message>
        <message>
            <source>Moved: %1 from %2 to %3
</source>
            <translation>Déplacé : %1 de %2 vers %3
</translation>
        </message>
        <message>
            <source>Exported to %1
</source>
            <translation>Exporté vers %1
</translation>
        </message>
        <message>
            <source>The store now holds %1 in %2.
</source>
            <translation>Le magasin contient maintenant %1 dans %2.
</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n bookmark</extracomment>
            <source>%n bookmarks</source>
            <translation><numerusform>%n signet</numerusform>
                <numerusform>%n signets</numerusform>
            </translation>
        </message>
        <message>
            <source>Read %1: added %2 in %3.
</source>
            <translation>%1 lus : %2 ajoutés dans %3.
</translation>
        </message>
        <message>
            <source>A backup of the store as it was is in %1.
</source>
            <translation>Une sauvegarde du magasin tel qu'il était se trouve dans %1.
</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to edit!</source>
            <translation>Rien n'est sélectionné -- rien à modifier !</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to move!</source>
            <translation>Rien n'est sélectionné -- rien à déplacer !</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to delete!</source>
            <translation>Rien n'est sélectionné -- rien à supprimer !</translation>
        </message>
        <message>
            <source>Nothing is selected -- nothing to copy!</source>
            <translation>Rien n'est sélectionné -- rien à copier !</translation>
        </message>
        <message>
            <source>To add bookmarks you need at least one group.</source>
            <translation>Pour ajouter des signets, il vous faut au moins un groupe.</translation>
        </message>
        <message>
            <source>http://</source>
            <translation>http://</translation>
        </message>
        <message>
            <source>The currently selected URL will be deleted...</source>
            <translation>L'adresse sélectionnée va être supprimée...</translation>
        </message>
        <message>
            <source>The currently selected group will be deleted...</source>
            <translation>Le groupe sélectionné va être supprimé...</translation>
        </message>
        <message>
            <source>There are no groups -- noting to delete.</source>
            <translation>Il n'y a aucun groupe -- rien à supprimer.</translation>
        </message>
        <message>
            <source>Each group must have the unique name. Please type in another.</source>
            <translation>Chaque groupe doit avoir un nom unique. Veuillez en saisir un autre.</translation>
        </message>
        <message>
            <source>A group name must not be empty, contain a backslash or be longer than 225 characters.</source>
            <translation>Un nom de groupe ne doit pas être vide, contenir de barre oblique inverse ou dépasser 225 caractères.</translation>
        </message>
        <message>
            <source>Tags:</source>
            <translation>Étiquettes :</translation>
        </message>
        <message>
            <source>Keyword:</source>
            <translation>Mot-clé :</translation>
        </message>
        <message>
            <source>Note:</source>
            <translation>Note :</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>inconnue</translation>
        </message>
        <message>
            <source>A keyword must be one word, without spaces. Please type in another.</source>
            <translation>Un mot-clé doit être un seul mot, sans espaces. Veuillez en saisir un autre.</translation>
        </message>
        <message>
            <source>Restoring items...</source>
            <translation>Restauration des éléments...</translation>
        </message>
        <message>
            <source>You need to restart Vellumark to see the changes.</source>
            <translation>Vous devez redémarrer Vellumark pour voir les modifications.</translation>
        </message>
        <message>
            <source>There is no backup to restore from yet.</source>
            <translation>Il n'y a encore aucune sauvegarde à restaurer.</translation>
        </message>
        <message>
            <source>Nothing was changed: a backup of your present bookmarks could not be made.</source>
            <translation>Rien n'a été modifié : une sauvegarde de vos signets actuels n'a pas pu être faite.</translation>
        </message>
        <message>
            <source>Added: %1    Changed: %2</source>
            <translation>Ajouté : %1    Modifié : %2</translation>
        </message>
        <message>
            <source>The keyword "%1" is already used by "%2" in the group "%3". Please type in another.</source>
            <translation>Le mot-clé « %1 » est déjà utilisé par « %2 » dans le groupe « %3 ». Veuillez en saisir un autre.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Rename its subgroup too?</extracomment>
            <source>Rename its %n subgroups too?</source>
            <translation><numerusform>Renommer aussi son sous-groupe ?</numerusform>
                <numerusform>Renommer aussi ses %n sous-groupes ?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Delete its subgroup and its bookmarks too?</extracomment>
            <source>Delete its %n subgroups and their bookmarks too?</source>
            <translation><numerusform>Supprimer aussi son sous-groupe et ses signets ?</numerusform>
                <numerusform>Supprimer aussi ses %n sous-groupes et leurs signets ?</numerusform>
            </translation>
        </message>
        <message>
            <source>Restoring group: %1...</source>
            <translation>Restauration du groupe : %1...</translation>
        </message>
        <message>
            <source>Your bookmarks will be replaced by those of the backup of %1. A backup of the bookmarks you have now is made first.</source>
            <translation>Vos signets vont être remplacés par ceux de la sauvegarde du %1. Une sauvegarde de vos signets actuels est faite d'abord.</translation>
        </message>
        <message>
            <source>Nothing was changed: the backup of %1 could not be read.</source>
            <translation>Rien n'a été modifié : la sauvegarde du %1 n'a pas pu être lue.</translation>
        </message>
        <message>
            <source>There are no groups.</source>
            <translation>Il n'y a aucun groupe.</translation>
        </message>
        <message>
            <source>No groups</source>
            <translation>Aucun groupe</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Étiquettes</translation>
        </message>
        <message>
            <source>Added</source>
            <translation>Ajouté</translation>
        </message>
        <message>
            <source>Changed</source>
            <translation>Modifié</translation>
        </message>
        <message>
            <source>Tags: %1</source>
            <translation>Étiquettes : %1</translation>
        </message>
        <message>
            <source>%1 in %2</source>
            <translation>%1 dans %2</translation>
        </message>
        <message>
            <source>%1 in %2, %3 in all</source>
            <translation>%1 dans %2, %3 en tout</translation>
        </message>
        <message>
            <source>Vellumark Data Files|*.VLM||</source>
            <translation>Fichiers de données Vellumark|*.VLM||</translation>
        </message>
        <message>
            <source>Internet Document (HTML)|*.htm||</source>
            <translation>Document Internet (HTML)|*.htm||</translation>
        </message>
        <message>
            <source>URL files|*.URL||</source>
            <translation>Fichiers URL|*.URL||</translation>
        </message>
        <message>
            <source>Export Set</source>
            <translation>Exporter l'ensemble</translation>
        </message>
        <message>
            <source>Import Set</source>
            <translation>Importer un ensemble</translation>
        </message>
        <message>
            <source>Merge Set</source>
            <translation>Fusionner un ensemble</translation>
        </message>
        <message>
            <source>Save As Internet Document</source>
            <translation>Enregistrer comme document Internet</translation>
        </message>
        <message>
            <source>Save Group As Internet Document</source>
            <translation>Enregistrer le groupe comme document Internet</translation>
        </message>
        <message>
            <source>Export URL</source>
            <translation>Exporter l'adresse</translation>
        </message>
        <message>
            <source>Wrong file format.</source>
            <translation>Format de fichier incorrect.</translation>
        </message>
        <message>
            <source>cannot be read</source>
            <translation>ne peut pas être lu</translation>
        </message>
        <message>
            <source>not a regular file</source>
            <translation>pas un fichier ordinaire</translation>
        </message>
        <message>
            <source>larger than 1 MB</source>
            <translation>plus de 1 Mo</translation>
        </message>
        <message>
            <source>holds no address</source>
            <translation>ne contient aucune adresse</translation>
        </message>
        <message>
            <source>%1 holds no groups.</source>
            <translation>%1 ne contient aucun groupe.</translation>
        </message>
        <message>
            <source>These files were not added:</source>
            <translation>Ces fichiers n'ont pas été ajoutés :</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Set</source>
            <translation>Ensemble</translation>
        </message>
        <message>
            <source>Preparing the search...</source>
            <translation>Préparation de la recherche...</translation>
        </message>
        <message>
            <source>Looking for duplicates...</source>
            <translation>Recherche des doublons...</translation>
        </message>
        <message>
            <source>No duplicate bookmarks were found.</source>
            <translation>Aucun signet en double n'a été trouvé.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one:  (the first %n are listed)</extracomment>
            <source> (the first %n are listed)</source>
            <translation><numerusform> (le premier %n est listé)</numerusform>
                <numerusform> (les %n premiers sont listés)</numerusform>
            </translation>
        </message>
        <message>
            <source>There is no http or https site to fetch an icon of.</source>
            <translation>Il n'y a aucun site http ou https dont récupérer l'icône.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n site</extracomment>
            <source>%n sites</source>
            <translation><numerusform>%n site</numerusform>
                <numerusform>%n sites</numerusform>
            </translation>
        </message>
        <message>
            <source>Fetch Icons asks the collection's one site for its icon.

Fetch it now?</source>
            <translation>« Récupérer les icônes » demande son icône au seul site de la collection.

La récupérer maintenant ?</translation>
        </message>
        <message>
            <source>Fetch Icons asks each of the %1 of the collection for its icon.

Fetch them now?</source>
            <translation>« Récupérer les icônes » demande son icône à chacun des %1 de la collection.

Les récupérer maintenant ?</translation>
        </message>
        <message>
            <source>The group "%1" has no http or https site to fetch an icon of.</source>
            <translation>Le groupe « %1 » n'a aucun site http ou https dont récupérer l'icône.</translation>
        </message>
        <message>
            <source>Fetching icons: %1 of %2...</source>
            <translation>Récupération des icônes : %1 sur %2...</translation>
        </message>
        <message>
            <source>Icons were found for %1 of %2.</source>
            <translation>Des icônes ont été trouvées pour %1 sur %2.</translation>
        </message>
        <message>
            <source>Fetch Icons was cancelled. %1</source>
            <translation>« Récupérer les icônes » a été annulé. %1</translation>
        </message>
        <message>
            <source>This address cannot be opened: it starts with "-" or holds a control character.</source>
            <translation>Cette adresse ne peut pas être ouverte : elle commence par « - » ou contient un caractère de contrôle.</translation>
        </message>
        <message>
            <source>This address cannot be opened: it does not start with a scheme such as "https:", so it would be taken for a file or a program on this computer.</source>
            <translation>Cette adresse ne peut pas être ouverte : elle ne commence pas par un schéma comme « https: », elle serait donc prise pour un fichier ou un programme de cet ordinateur.</translation>
        </message>
        <message>
            <source>No browser detected.</source>
            <translation>Aucun navigateur détecté.</translation>
        </message>
        <message>
            <source>Nothing is selected -- cannot connect!</source>
            <translation>Rien n'est sélectionné -- impossible d'ouvrir !</translation>
        </message>
        <message>
            <source>The operating system is out
of memory or resources.</source>
            <translation>Le système d'exploitation manque
de mémoire ou de ressources.</translation>
        </message>
        <message>
            <source>The specified file was not found.</source>
            <translation>Le fichier indiqué est introuvable.</translation>
        </message>
        <message>
            <source>The specified path was not found.</source>
            <translation>Le chemin indiqué est introuvable.</translation>
        </message>
        <message>
            <source>The operating system denied
access to the specified file.</source>
            <translation>Le système d'exploitation a refusé
l'accès au fichier indiqué.</translation>
        </message>
        <message>
            <source>There was not enough memory to complete the operation.</source>
            <translation>Il n'y avait pas assez de mémoire pour terminer l'opération.</translation>
        </message>
        <message>
            <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
            <translation>Le fichier .EXE n'est pas valide
(.EXE non Win32 ou erreur dans l'image .EXE).</translation>
        </message>
        <message>
            <source>A sharing violation occurred. </source>
            <translation>Une violation de partage s'est produite. </translation>
        </message>
        <message>
            <source>The filename association is
incomplete or invalid.</source>
            <translation>L'association du nom de fichier est
incomplète ou invalide.</translation>
        </message>
        <message>
            <source>The DDE transaction could not
be completed because the request timed out.</source>
            <translation>La transaction DDE n'a pas pu
être terminée car la requête a expiré.</translation>
        </message>
        <message>
            <source>The DDE transaction failed.</source>
            <translation>La transaction DDE a échoué.</translation>
        </message>
        <message>
            <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
            <translation>La transaction DDE n'a pas pu
être terminée car d'autres transactions DDE
étaient en cours.</translation>
        </message>
        <message>
            <source>There is no application associated
with the given filename extension.</source>
            <translation>Aucune application n'est associée
à l'extension de fichier donnée.</translation>
        </message>
        <message>
            <source>The specified dynamic-link library was not found.</source>
            <translation>La bibliothèque de liens dynamiques indiquée est introuvable.</translation>
        </message>
        <message>
            <source>Unable to open hyperlink:

%1</source>
            <translation>Impossible d'ouvrir le lien :

%1</translation>
        </message>
        <message>
            <source>Unknown Error (%1) occurred.</source>
            <translation>Une erreur inconnue (%1) s'est produite.</translation>
        </message>
        <message>
            <source>This is not a web address: it is handed to the program this computer has for "%1:" addresses.

%2

Open it?</source>
            <translation>Ceci n'est pas une adresse web : elle est confiée au programme que cet ordinateur a pour les adresses « %1: ».

%2

L'ouvrir ?</translation>
        </message>
        <message>
            <source>There is no http or https address to check.</source>
            <translation>Il n'y a aucune adresse http ou https à vérifier.</translation>
        </message>
        <message>
            <source>Verdict</source>
            <translation>Verdict</translation>
        </message>
        <message>
            <source>New address</source>
            <translation>Nouvelle adresse</translation>
        </message>
        <message>
            <source>OK applies the ticked rows: dead and refused links are deleted (Restore Deleted Items brings them back), moved links take their new address.</source>
            <translation>OK applique les lignes cochées : les liens morts et refusés sont supprimés (« Restaurer les éléments supprimés » les ramène), les liens déplacés prennent leur nouvelle adresse.</translation>
        </message>
        <message>
            <source>No host name could be looked up: the network seems to be unreachable, so the links whose host was not found are kept and not ticked. Check again once the network is back.</source>
            <translation>Aucun nom d'hôte n'a pu être résolu : le réseau semble injoignable, donc les liens dont l'hôte n'a pas été trouvé sont gardés et non cochés. Vérifiez de nouveau quand le réseau sera revenu.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Check Links contacts the site of the collection's one web address to see whether its page is still there.

Check it now?</extracomment>
            <source>Check Links contacts the sites of all %n web addresses in the collection to see whether their pages are still there.

Check them now?</source>
            <translation><numerusform>« Vérifier les liens » contacte le site de la seule adresse web de la collection pour voir si sa page existe encore.

La vérifier maintenant ?</numerusform>
                <numerusform>« Vérifier les liens » contacte les sites des %n adresses web de la collection pour voir si leurs pages existent encore.

Les vérifier maintenant ?</numerusform>
            </translation>
        </message>
        <message>
            <source>The group "%1" has no http or https address to check.</source>
            <translation>Le groupe « %1 » n'a aucune adresse http ou https à vérifier.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Checked %1 of %n link...</extracomment>
            <source>Checked %1 of %n links...</source>
            <translation><numerusform>%1 sur %n lien vérifié...</numerusform>
                <numerusform>%1 sur %n liens vérifiés...</numerusform>
            </translation>
        </message>
        <message>
            <source>Cancelled after %1 of %2</source>
            <translation>Annulé après %1 sur %2</translation>
        </message>
        <message>
            <source>Checked %1</source>
            <translation>%1 vérifiés</translation>
        </message>
        <message>
            <source>%1: %2 dead, %3 moved, %4 refused.
</source>
            <translation>%1 : %2 morts, %3 déplacés, %4 refusés.
</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The link is alive.</extracomment>
            <source>All %n links are alive.</source>
            <translation><numerusform>Le lien est vivant.</numerusform>
                <numerusform>Les %n liens sont vivants.</numerusform>
            </translation>
        </message>
        <message>
            <source>The check was cancelled before any link answered.</source>
            <translation>La vérification a été annulée avant qu'un lien réponde.</translation>
        </message>
        <message>
            <source>The check was cancelled after %1 of %2; none of them is dead, moved or refused.</source>
            <translation>La vérification a été annulée après %1 sur %2 ; aucun n'est mort, déplacé ou refusé.</translation>
        </message>
        <message>
            <source>The bookmark file is not a regular file.</source>
            <translation>Le fichier de signets n'est pas un fichier ordinaire.</translation>
        </message>
        <message>
            <source>The bookmark file is larger than 128 MB.</source>
            <translation>Le fichier de signets dépasse 128 Mo.</translation>
        </message>
        <message>
            <source>The bookmark file cannot be read.</source>
            <translation>Le fichier de signets ne peut pas être lu.</translation>
        </message>
        <message>
            <source>No private temporary folder could be made.</source>
            <translation>Aucun dossier temporaire privé n'a pu être créé.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database is missing.</source>
            <translation>La base de signets de Firefox est absente.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database cannot be read.</source>
            <translation>La base de signets de Firefox ne peut pas être lue.</translation>
        </message>
        <message>
            <source>The file is not a Firefox bookmark database.</source>
            <translation>Le fichier n'est pas une base de signets de Firefox.</translation>
        </message>
        <message>
            <source>Firefox is changing its bookmark database just now. Try again in a moment.</source>
            <translation>Firefox modifie sa base de signets en ce moment. Réessayez dans un instant.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database is not a regular file.</source>
            <translation>La base de signets de Firefox n'est pas un fichier ordinaire.</translation>
        </message>
        <message>
            <source>The Firefox bookmark database holds an entry too long for a bookmark.</source>
            <translation>La base de signets de Firefox contient une entrée trop longue pour un signet.</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: Reading the Firefox bookmark database took longer than %n second, so it was stopped.</extracomment>
            <source>Reading the Firefox bookmark database took longer than %n seconds, so it was stopped.</source>
            <translation><numerusform>La lecture de la base de signets de Firefox a pris plus de %n seconde, elle a donc été arrêtée.</numerusform>
                <numerusform>La lecture de la base de signets de Firefox a pris plus de %n secondes, elle a donc été arrêtée.</numerusform>
            </translation>
        </message>
        <message>
            <source> (read-only)</source>
            <translation> (lecture seule)</translation>
        </message>
        <message>
            <source>It is damaged and could not be put aside.</source>
            <translation>Il est endommagé et n'a pas pu être mis de côté.</translation>
        </message>
        <message>
            <source>replaced: every bookmark, by Import Set</source>
            <translation>remplacés : tous les signets, par « Importer un ensemble »</translation>
        </message>
        <message>
            <source>the settings</source>
            <translation>les paramètres</translation>
        </message>
        <message>
            <source>Save Your Bookmarks</source>
            <translation>Enregistrer vos signets</translation>
        </message>
        <message>
            <source>There was not enough memory to finish the last command. Your stored bookmarks are safe; close other programs and try again.</source>
            <translation>Il n'y avait pas assez de mémoire pour terminer la dernière commande. Vos signets enregistrés sont en sécurité ; fermez d'autres programmes et réessayez.</translation>
        </message>
        <message>
            <source>The bookmark store had the journal of another database beside it. The journal was kept as %1, and the store was opened without it.</source>
            <translation>Le magasin de signets avait à côté de lui le journal d'une autre base de données. Le journal a été gardé sous %1, et le magasin a été ouvert sans lui.</translation>
        </message>
        <message>
            <source>The bookmark store %1 cannot be opened. Its journal belongs to another database and could not be put aside.</source>
            <translation>Le magasin de signets %1 ne peut pas être ouvert. Son journal appartient à une autre base de données et n'a pas pu être mis de côté.</translation>
        </message>
        <message>
            <source>The bookmark store %1 can only be read. %2 Your bookmarks are shown, but no change can be made until Vellumark is started again with a store it can write.</source>
            <translation>Le magasin de signets %1 ne peut qu'être lu. %2 Vos signets sont affichés, mais aucune modification n'est possible avant que Vellumark soit redémarré avec un magasin qu'il peut écrire.</translation>
        </message>
        <message>
            <source>This change cannot be made: the bookmark store can only be read. %1</source>
            <translation>Cette modification est impossible : le magasin de signets ne peut qu'être lu. %1</translation>
        </message>
        <message>
            <source>The bookmark store %1 cannot be opened. %2</source>
            <translation>Le magasin de signets %1 ne peut pas être ouvert. %2</translation>
        </message>
        <message>
            <source>The bookmark store was damaged. It was kept as %1, and your bookmarks were brought back from the backup of %2.</source>
            <translation>Le magasin de signets était endommagé. Il a été gardé sous %1, et vos signets ont été ramenés depuis la sauvegarde du %2.</translation>
        </message>
        <message>
            <source>The bookmark store was damaged, and there was no backup to bring it back from. It was kept as %1; what could still be read of it was saved into a new store.</source>
            <translation>Le magasin de signets était endommagé, et il n'y avait aucune sauvegarde pour le ramener. Il a été gardé sous %1 ; ce qui pouvait encore en être lu a été enregistré dans un nouveau magasin.</translation>
        </message>
        <message>
            <source>The bookmark store was damaged, and there was no backup to bring it back from. It was kept as %1; nothing of it could be read, so a new empty store was made.</source>
            <translation>Le magasin de signets était endommagé, et il n'y avait aucune sauvegarde pour le ramener. Il a été gardé sous %1 ; rien n'a pu en être lu, donc un nouveau magasin vide a été créé.</translation>
        </message>
        <message>
            <source>%1 (cannot be read)</source>
            <translation>%1 (illisible)</translation>
        </message>
        <message>
            <source>added: %1 (%2) in %3</source>
            <translation>ajouté : %1 (%2) dans %3</translation>
        </message>
        <message>
            <source>changed: %1 in %2 to %3 (%4) in %5</source>
            <translation>modifié : %1 dans %2 en %3 (%4) dans %5</translation>
        </message>
        <message>
            <source>deleted: %1 in %2</source>
            <translation>supprimé : %1 dans %2</translation>
        </message>
        <message>
            <source>added: the group %1</source>
            <translation>ajouté : le groupe %1</translation>
        </message>
        <message>
            <source>deleted: the group %1</source>
            <translation>supprimé : le groupe %1</translation>
        </message>
        <message>
            <source>renamed: the group %1 to %2</source>
            <translation>renommé : le groupe %1 en %2</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: ... and %n more change</extracomment>
            <source>... and %n more changes</source>
            <translation><numerusform>... et %n autre modification</numerusform>
                <numerusform>... et %n autres modifications</numerusform>
            </translation>
        </message>
        <message>
            <source>Vellumark could not store your changes. %1

Nor could it keep your bookmarks as a set file: %2

OK chooses another place for the set file (another disk or a USB stick). Cancel closes without saving them.</source>
            <translation>Vellumark n'a pas pu enregistrer vos modifications. %1

Il n'a pas non plus pu garder vos signets dans un fichier d'ensemble : %2

OK choisit un autre emplacement pour le fichier d'ensemble (un autre disque ou une clé USB). Annuler ferme sans les enregistrer.</translation>
        </message>
        <message>
            <source>These changes were not saved and are lost:

%1</source>
            <translation>Ces modifications n'ont pas été enregistrées et sont perdues :

%1</translation>
        </message>
        <message>
            <source>These changes were not saved: %1</source>
            <translation>Ces modifications n'ont pas été enregistrées : %1</translation>
        </message>
        <message>
            <source>Unsaved bookmarks were kept in %1 when Vellumark last closed.

OK merges them into your bookmarks. Cancel leaves the file where it is.</source>
            <translation>Des signets non enregistrés ont été gardés dans %1 à la dernière fermeture de Vellumark.

OK les fusionne avec vos signets. Annuler laisse le fichier où il est.</translation>
        </message>
        <message>
            <source>Sync Folder</source>
            <translation>Dossier de synchronisation</translation>
        </message>
        <message>
            <source>No sync folder is set yet. Choose one with File &gt; Sync Settings, then sync.</source>
            <translation>Aucun dossier de synchronisation n'est encore choisi. Choisissez-en un avec Fichier &gt; Paramètres de synchronisation, puis synchronisez.</translation>
        </message>
        <message>
            <source>Synced: no changes</source>
            <translation>Synchronisé : aucune modification</translation>
        </message>
        <message>
            <source>No changes</source>
            <translation>Aucune modification</translation>
        </message>
        <message>
            <source>larger than 100 MB</source>
            <translation>plus de 100 Mo</translation>
        </message>
        <message>
            <source>a symbolic link (sync reads no file through a link)</source>
            <translation>un lien symbolique (la synchronisation ne lit aucun fichier par un lien)</translation>
        </message>
        <message>
            <source>unchecked</source>
            <translation>non vérifié</translation>
        </message>
        <message>
            <source>alive</source>
            <translation>vivant</translation>
        </message>
        <message>
            <source>moved</source>
            <translation>déplacé</translation>
        </message>
        <message>
            <source>refused</source>
            <translation>refusé</translation>
        </message>
        <message>
            <source>dead</source>
            <translation>mort</translation>
        </message>
        <message>
            <source>skipped</source>
            <translation>ignoré</translation>
        </message>
        <message>
            <source>not an http or https address</source>
            <translation>pas une adresse http ou https</translation>
        </message>
        <message>
            <source>malformed address</source>
            <translation>adresse mal formée</translation>
        </message>
        <message>
            <source>name lookup failed</source>
            <translation>échec de la résolution du nom</translation>
        </message>
        <message>
            <source>cancelled</source>
            <translation>annulé</translation>
        </message>
        <message>
            <source>timed out</source>
            <translation>délai dépassé</translation>
        </message>
        <message>
            <source>out of memory</source>
            <translation>mémoire épuisée</translation>
        </message>
        <message>
            <source>libcurl refused the request</source>
            <translation>libcurl a refusé la requête</translation>
        </message>
        <message>
            <source>redirect without a usable address</source>
            <translation>redirection sans adresse utilisable</translation>
        </message>
        <message>
            <source>redirects to a non-web address</source>
            <translation>redirige vers une adresse non web</translation>
        </message>
        <message>
            <source>redirect loop</source>
            <translation>boucle de redirection</translation>
        </message>
        <message>
            <source>too large</source>
            <translation>trop volumineux</translation>
        </message>
        <message>
            <source>no such host</source>
            <translation>hôte inconnu</translation>
        </message>
        <message>
            <source>connection refused</source>
            <translation>connexion refusée</translation>
        </message>
        <message>
            <source>Vellumark keeps your bookmarks the same on every computer through a folder that your own sync program (Syncthing, Nextcloud, Dropbox, a network share) already carries between them. Each computer writes one file of its own there. Leave the folder empty to stop syncing. Deletions are remembered for good: a computer that was away for months (or a file that comes back from an old copy) takes every deletion made meanwhile when it syncs again and brings nothing deleted back, while its own changes from that time are merged in.</source>
            <translation>Vellumark garde vos signets identiques sur chaque ordinateur grâce à un dossier que votre propre programme de synchronisation (Syncthing, Nextcloud, Dropbox, un partage réseau) transporte déjà entre eux. Chaque ordinateur y écrit un fichier qui lui est propre. Laissez le dossier vide pour arrêter la synchronisation. Les suppressions sont retenues pour de bon : un ordinateur absent pendant des mois (ou un fichier qui revient d'une vieille copie) reprend toutes les suppressions faites entre-temps lorsqu'il se synchronise à nouveau et ne ramène rien de supprimé, tandis que ses propres modifications de cette période sont fusionnées.</translation>
        </message>
        <message>
            <source>The folder %1 does not exist. Choose a folder that your sync program carries.</source>
            <translation>Le dossier %1 n'existe pas. Choisissez un dossier que votre programme de synchronisation transporte.</translation>
        </message>
        <message>
            <source>Vellumark cannot write in %1. Choose a folder you may write in.</source>
            <translation>Vellumark ne peut pas écrire dans %1. Choisissez un dossier où vous pouvez écrire.</translation>
        </message>
        <message>
            <source>%1 holds Vellumark's own store, which must never be synced. Choose the folder your sync program carries.</source>
            <translation>%1 contient le magasin propre à Vellumark, qui ne doit jamais être synchronisé. Choisissez le dossier que votre programme de synchronisation transporte.</translation>
        </message>
        <message>
            <source>The sync folder %1 cannot be found, so nothing was synced. Is its drive or share connected?</source>
            <translation>Le dossier de synchronisation %1 est introuvable, donc rien n'a été synchronisé. Son disque ou son partage est-il connecté ?</translation>
        </message>
        <message>
            <source>Vellumark left out these files of the sync folder and synced the rest:

%1</source>
            <translation>Vellumark a laissé de côté ces fichiers du dossier de synchronisation et synchronisé le reste :

%1</translation>
        </message>
        <message>
            <source>%1 (from %2): %3</source>
            <translation>%1 (de %2) : %3</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The sync file %1 (from %2) deletes %n of your bookmarks.

OK deletes them. Cancel keeps your bookmarks and takes nothing from that file this time.</extracomment>
            <source>The sync file %1 (from %2) deletes %n of your bookmarks.

OK deletes them. Cancel keeps your bookmarks and takes nothing from that file this time.</source>
            <translation><numerusform>Le fichier de synchronisation %1 (de %2) supprime %n de vos signets.

OK le supprime. Annuler garde vos signets et ne prend rien de ce fichier cette fois.</numerusform>
                <numerusform>Le fichier de synchronisation %1 (de %2) supprime %n de vos signets.

OK les supprime. Annuler garde vos signets et ne prend rien de ce fichier cette fois.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: The sync file %1 (from %2) adds %n bookmarks to yours at once.

OK adds them. Cancel keeps your bookmarks as they are and takes nothing from that file this time.</extracomment>
            <source>The sync file %1 (from %2) adds %n bookmarks to yours at once.

OK adds them. Cancel keeps your bookmarks as they are and takes nothing from that file this time.</source>
            <translation><numerusform>Le fichier de synchronisation %1 (de %2) ajoute d'un coup %n signet aux vôtres.

OK l'ajoute. Annuler garde vos signets tels quels et ne prend rien de ce fichier cette fois.</numerusform>
                <numerusform>Le fichier de synchronisation %1 (de %2) ajoute d'un coup %n signets aux vôtres.

OK les ajoute. Annuler garde vos signets tels quels et ne prend rien de ce fichier cette fois.</numerusform>
            </translation>
        </message>
        <message>
            <source>Vellumark could not write %1: %2. Your bookmarks are safe in the store; the file is written at the next sync.</source>
            <translation>Vellumark n'a pas pu écrire %1 : %2. Vos signets sont en sécurité dans le magasin ; le fichier sera écrit à la prochaine synchronisation.</translation>
        </message>
        <message>
            <source>Synced: %1</source>
            <translation>Synchronisé : %1</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n added</extracomment>
            <source>%n added</source>
            <translation><numerusform>%n ajouté</numerusform>
                <numerusform>%n ajoutés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n changed</extracomment>
            <source>%n changed</source>
            <translation><numerusform>%n modifié</numerusform>
                <numerusform>%n modifiés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n deleted</extracomment>
            <source>%n deleted</source>
            <translation><numerusform>%n supprimé</numerusform>
                <numerusform>%n supprimés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group added</extracomment>
            <source>%n groups added</source>
            <translation><numerusform>%n groupe ajouté</numerusform>
                <numerusform>%n groupes ajoutés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n group deleted</extracomment>
            <source>%n groups deleted</source>
            <translation><numerusform>%n groupe supprimé</numerusform>
                <numerusform>%n groupes supprimés</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n kept as a copy</extracomment>
            <source>%n kept as a copy</source>
            <translation><numerusform>%n gardé comme copie</numerusform>
                <numerusform>%n gardés comme copies</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 from %2</source>
            <translation>%1 de %2</translation>
        </message>
        <message>
            <source>could not be read (%1)</source>
            <translation>n'a pas pu être lu (%1)</translation>
        </message>
        <message>
            <source>Open Set File</source>
            <translation>Ouvrir un fichier d'ensemble</translation>
        </message>
        <message>
            <source>&amp;Import</source>
            <translation>&amp;Importer</translation>
        </message>
        <message>
            <source>&amp;Merge</source>
            <translation>&amp;Fusionner</translation>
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
            <translation>Utilisation : vellumark [OPTION]...
         ou : vellumark COMMANDE [ARGUMENT]...
         ou : vellumark FICHIER.VLM...  (la fenêtre demande : importer ou fusionner le fichier d'ensemble)
Garde vos adresses web dans des groupes nommés et les ouvre dans votre navigateur web.

  -h, --help       afficher cette aide et quitter
  -v, --version    afficher la version et quitter

Commandes, exécutées sans fenêtre (vellumark COMMANDE --help en dit plus) :
  add URL          ajouter un signet
  list             lister les signets
  groups           lister les groupes
  find MOT...      trouver des signets comme Édition &gt; Rechercher
  export [FICHIER] écrire les signets dans un fichier
  import FICHIER   lire des signets depuis un fichier
  delete GROUPE NOM         supprimer un signet
  move GROUPE NOM CIBLE     déplacer un signet vers un autre groupe

Les options propres à Qt (comme -platform NOM) sont aussi acceptées.
Les signets sont gardés dans $XDG_DATA_HOME/vellumark (~/.local/share/vellumark),
la taille et la place de la fenêtre dans $XDG_CONFIG_HOME/vellumark (~/.config/vellumark).
</translation>
        </message>
        <message>
            <source>Open the set file %1?

Import replaces the whole collection with the file's groups and bookmarks (Restore From Backup can bring the collection back). Merge adds the groups and bookmarks the collection does not hold yet.</source>
            <translation>Ouvrir le fichier d'ensemble %1 ?

Importer remplace toute la collection par les groupes et les signets du fichier (« Restaurer depuis une sauvegarde » peut ramener la collection). Fusionner ajoute les groupes et les signets que la collection ne contient pas encore.</translation>
        </message>
        <message>
            <source>%1 cannot be found.</source>
            <translation>%1 est introuvable.</translation>
        </message>
        <message>
            <source>%1 is not a file that can be opened as a set file.</source>
            <translation>%1 n'est pas un fichier qui peut être ouvert comme fichier d'ensemble.</translation>
        </message>
        <message>
            <source>%1 names no file on this computer.</source>
            <translation>%1 ne désigne aucun fichier de cet ordinateur.</translation>
        </message>
        <message>
            <source>The address must not hold control characters (a line break, a tab).</source>
            <translation>L'adresse ne doit pas contenir de caractères de contrôle (un saut de ligne, une tabulation).</translation>
        </message>
        <message>
            <source>Storing the links...</source>
            <translation>Enregistrement des liens...</translation>
        </message>
        <message>
            <source>Reading and merging the sync folder...</source>
            <translation>Lecture et fusion du dossier de synchronisation...</translation>
        </message>
        <message numerus="yes">
            <extracomment>English for one: %n bookmark is too large to sync (over 1 MB of address, name and details) and stays on this computer only; the rest of your bookmarks sync as usual.</extracomment>
            <source>%n bookmarks are too large to sync (over 1 MB of address, name and details) and stay on this computer only; the rest of your bookmarks sync as usual.</source>
            <translation><numerusform>%n signet est trop grand pour être synchronisé (plus de 1 Mo d'adresse, de nom et de détails) et reste sur cet ordinateur uniquement ; vos autres signets se synchronisent normalement.</numerusform>
                <numerusform>%n signets sont trop grands pour être synchronisés (plus de 1 Mo d'adresse, de nom et de détails) et restent sur cet ordinateur uniquement ; vos autres signets se synchronisent normalement.</numerusform>
            </translation>
        </message>
    </context>
</TS>
