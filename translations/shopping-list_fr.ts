<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1&#xa0;: %2
Essayez «&#xa0;%1 --help&#xa0;» pour en savoir plus.
</translation>
    </message>
    <message>
        <source>Keeps the household shopping list and prints it by store and aisle.
Without FILE, opens the default list ./Pantrio.xml when it exists.</source>
        <translation>Tient la liste de courses du foyer et l’imprime par magasin et par rayon.
Sans FICHIER, ouvre la liste par défaut ./Pantrio.xml si elle existe.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Afficher la version du programme et quitter.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FICHIER</translation>
    </message>
    <message>
        <source>The list to open: a file name or a file:// address.</source>
        <translation>La liste à ouvrir&#xa0;: un nom de fichier ou une adresse file://.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[FICHIER]</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE]</source>
        <translation>Utilisation&#xa0;: %1 [options] [FICHIER]</translation>
    </message>
    <message>
        <source>Only one list can be opened at a time.</source>
        <translation>On ne peut ouvrir qu’une liste à la fois.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not name a file on this computer.</source>
        <translation>«&#xa0;%1&#xa0;» ne désigne pas un fichier de cet ordinateur.</translation>
    </message>
    <message>
        <source>The name of the list is empty.</source>
        <translation>Le nom de la liste est vide.</translation>
    </message>
    <message>
        <source>A FILE whose name begins with a dash goes after --, or is written with ./ before it:
  %1 -- -week.xml
  %1 ./-week.xml</source>
        <translation>Un FICHIER dont le nom commence par un tiret se place après --, ou s’écrit précédé de ./&#xa0;:
  %1 -- -semaine.xml
  %1 ./-semaine.xml</translation>
    </message>
    <message>
        <source>To open the file %1, write %2 -- %1 or %2 ./%1</source>
        <translation>Pour ouvrir le fichier %1, écrivez %2 -- %1 ou %2 ./%1</translation>
    </message>
</context>
<context>
    <name>FileProblems</name>
    <message>
        <source>%1: is a folder, not a file; not read</source>
        <translation>%1&#xa0;: est un dossier, pas un fichier&#xa0;; non lu</translation>
    </message>
    <message>
        <source>%1: is a folder, not a file; not written</source>
        <translation>%1&#xa0;: est un dossier, pas un fichier&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>%1: not a regular file; not read</source>
        <translation>%1&#xa0;: n’est pas un fichier ordinaire&#xa0;; non lu</translation>
    </message>
    <message>
        <source>%1: not a regular file; not written</source>
        <translation>%1&#xa0;: n’est pas un fichier ordinaire&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>%1: a link that another user placed in a folder everyone can write to; not read</source>
        <translation>%1&#xa0;: lien placé par un autre utilisateur dans un dossier où tout le monde peut écrire&#xa0;; non lu</translation>
    </message>
    <message>
        <source>%1: a link that another user placed in a folder everyone can write to; not written</source>
        <translation>%1&#xa0;: lien placé par un autre utilisateur dans un dossier où tout le monde peut écrire&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB; not read</source>
        <translation>%1&#xa0;: plus de %2&#xa0;Mo&#xa0;; non lu</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB; not written</source>
        <translation>%1&#xa0;: plus de %2&#xa0;Mo&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>%1: %2; not read</source>
        <translation>%1&#xa0;: %2&#xa0;; non lu</translation>
    </message>
    <message>
        <source>%1: %2; not written</source>
        <translation>%1&#xa0;: %2&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>ItemModel</name>
    <message>
        <source>Qty</source>
        <translation>Qté</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prix</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Magasin</translation>
    </message>
    <message>
        <source>Aisle</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Coché</translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation>Non coché</translation>
    </message>
    <message>
        <source>Check mark</source>
        <translation>Coche</translation>
    </message>
</context>
<context>
    <name>ListHistory</name>
    <message>
        <source>Add Item</source>
        <translation>ajouter un article</translation>
    </message>
    <message>
        <source>Duplicate Item</source>
        <translation>dupliquer l’article</translation>
    </message>
    <message>
        <source>Edit Item</source>
        <translation>modifier l’article</translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation>supprimer l’article</translation>
    </message>
    <message>
        <source>Check Item</source>
        <translation>sélectionner l’article</translation>
    </message>
    <message>
        <source>Uncheck Item</source>
        <translation>désélectionner l’article</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>tout sélectionner</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>tout désélectionner</translation>
    </message>
    <message>
        <source>Shopping Order</source>
        <translation>ordre de parcours</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>actualiser</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>coller</translation>
    </message>
    <message>
        <source>Edit Qty</source>
        <translation>modifier la quantité</translation>
    </message>
    <message>
        <source>Edit Description</source>
        <translation>modifier la description</translation>
    </message>
    <message>
        <source>Edit Price</source>
        <translation>modifier le prix</translation>
    </message>
    <message>
        <source>Edit Amount</source>
        <translation>modifier le montant</translation>
    </message>
    <message>
        <source>Edit Store</source>
        <translation>modifier le magasin</translation>
    </message>
    <message>
        <source>Edit Aisle</source>
        <translation>modifier le rayon</translation>
    </message>
    <message>
        <source>Edit Notes</source>
        <translation>modifier les notes</translation>
    </message>
    <message>
        <source>Sort by Check Mark</source>
        <translation>trier par coche</translation>
    </message>
    <message>
        <source>Sort by Qty</source>
        <translation>trier par quantité</translation>
    </message>
    <message>
        <source>Sort by Description</source>
        <translation>trier par description</translation>
    </message>
    <message>
        <source>Sort by Price</source>
        <translation>trier par prix</translation>
    </message>
    <message>
        <source>Sort by Amount</source>
        <translation>trier par montant</translation>
    </message>
    <message>
        <source>Sort by Store</source>
        <translation>trier par magasin</translation>
    </message>
    <message>
        <source>Sort by Aisle</source>
        <translation>trier par rayon</translation>
    </message>
    <message>
        <source>Sort by Notes</source>
        <translation>trier par notes</translation>
    </message>
    <message>
        <source>Recover Unsaved Changes</source>
        <translation>récupérer les modifications non enregistrées</translation>
    </message>
    <message>
        <source>Merge Changes from the File</source>
        <translation>Fusion des modifications du fichier</translation>
    </message>
    <message>
        <source>Merge Conflict Copy</source>
        <translation>fusionner la copie de conflit</translation>
    </message>
</context>
<context>
    <name>PaintThreads</name>
    <message>
        <source>The system would not start another thread for the program: too many processes are running, or too little memory is left.</source>
        <translation>Le système refuse de démarrer un autre fil d’exécution pour le programme : trop de processus sont en cours, ou il reste trop peu de mémoire.</translation>
    </message>
</context>
<context>
    <name>ReportPrint</name>
    <message>
        <source>The shopping list could not be printed to &apos;%1&apos;:
%2

The file was not written.</source>
        <translation>La liste de courses n’a pas pu être imprimée dans «&#xa0;%1&#xa0;»&#xa0;:
%2

Le fichier n’a pas été écrit.</translation>
    </message>
    <message>
        <source>The shopping list could not be printed on the printer &apos;%1&apos;.</source>
        <translation>La liste de courses n’a pas pu être imprimée sur l’imprimante «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example).</source>
        <translation>Ce n’est pas un fichier ordinaire (c’est par exemple un tube ou un périphérique).</translation>
    </message>
    <message>
        <source>None of the pages chosen is in the shopping list, which has 1 page.</source>
        <translation>Aucune des pages choisies ne fait partie de la liste de courses, qui compte 1&#xa0;page.</translation>
    </message>
    <message numerus="yes">
        <source>None of the pages chosen is in the shopping list, which has %n pages.</source>
        <translation>
            <numerusform>Aucune des pages choisies ne fait partie de la liste de courses, qui compte %n&#xa0;page.</numerusform>
            <numerusform>Aucune des pages choisies ne fait partie de la liste de courses, qui compte %n&#xa0;pages.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>Version/Build:</source>
        <translation>Version/build&#xa0;:</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Nom du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>File Date:</source>
        <translation>Date du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Free to use and to give away for household use, with no warranty of any kind: check your list before you go shopping. Your lists stay on your computer.</source>
        <translation>Libre d’utilisation et de diffusion pour un usage domestique, sans aucune garantie&#xa0;: vérifiez votre liste avant de faire vos courses. Vos listes restent sur votre ordinateur.</translation>
    </message>
    <message>
        <source>About Velmor&apos;s Shopping List Manager...</source>
        <translation>À propos du Gestionnaire de listes de courses de Velmor…</translation>
    </message>
    <message>
        <source>Shopping List Manager</source>
        <translation>Gestionnaire de listes de courses</translation>
    </message>
    <message>
        <source>A shopping cart beside the words: Plan the trip, tick it off, spend less.</source>
        <translation>Un chariot de courses à côté des mots anglais&#xa0;: Plan the trip, tick it off, spend less. (Préparez vos courses, cochez, dépensez moins.)</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>Informations de version</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No version information found</source>
        <translation>Aucune information de version trouvée</translation>
    </message>
</context>
<context>
    <name>TItemForm</name>
    <message>
        <source>Edit an Item</source>
        <translation>Modifier un article</translation>
    </message>
    <message>
        <source>&amp;Qty</source>
        <translation>&amp;Qté</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>&amp;Description</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Prix</translation>
    </message>
    <message>
        <source>S&amp;tore</source>
        <translation>&amp;Magasin</translation>
    </message>
    <message>
        <source>&amp;Aisle</source>
        <translation>&amp;Rayon</translation>
    </message>
    <message>
        <source>&amp;Save!</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Annu&amp;ler</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Notes&#xa0;:</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Shopping List</source>
        <translation>Liste de courses</translation>
    </message>
    <message>
        <source>Shopping list items</source>
        <translation>Articles de la liste de courses</translation>
    </message>
    <message>
        <source>Quick search</source>
        <translation>Recherche rapide</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Chercher&#xa0;:</translation>
    </message>
    <message>
        <source>Close the search</source>
        <translation>Fermer la recherche</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Shopping list report</source>
        <translation>Liste de courses à imprimer</translation>
    </message>
    <message>
        <source>Select Items</source>
        <translation>Choisir les articles</translation>
    </message>
    <message>
        <source>View the Shopping List</source>
        <translation>Voir la liste de courses</translation>
    </message>
    <message>
        <source>Amount spent:   </source>
        <translation>Total à dépenser&#xa0;:   </translation>
    </message>
    <message>
        <source>Amount spent</source>
        <translation>Total à dépenser</translation>
    </message>
    <message>
        <source>&amp;View Shopping Order</source>
        <translation>&amp;Ordre de parcours</translation>
    </message>
    <message>
        <source>&amp;Create a New Shopping List</source>
        <translation>&amp;Nouvelle liste de courses</translation>
    </message>
    <message>
        <source>&amp;Open Shopping List...</source>
        <translation>&amp;Ouvrir une liste de courses…</translation>
    </message>
    <message>
        <source>&amp;Save Shopping List</source>
        <translation>&amp;Enregistrer la liste de courses</translation>
    </message>
    <message>
        <source>Save Shopping List &amp;As...</source>
        <translation>Enregistrer la liste &amp;sous…</translation>
    </message>
    <message>
        <source>Save As &amp;Default List</source>
        <translation>Enregistrer comme liste par &amp;défaut</translation>
    </message>
    <message>
        <source>Save Selected Items to &amp;New List...</source>
        <translation>Enregistrer les articles sélectionnés dans une nouvelle &amp;liste…</translation>
    </message>
    <message>
        <source>Create / &amp;Refresh the Shopping List...</source>
        <translation>&amp;Créer ou actualiser la liste de courses…</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>Im&amp;primer…</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>&amp;Aperçu avant impression…</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Add a &amp;New Item</source>
        <translation>Ajouter un &amp;nouvel article</translation>
    </message>
    <message>
        <source>&amp;Add a New Item</source>
        <translation>A&amp;jouter un nouvel article</translation>
    </message>
    <message>
        <source>&amp;Delete the Selected Item</source>
        <translation>&amp;Supprimer l’article sélectionné</translation>
    </message>
    <message>
        <source>D&amp;uplicate the Current Item...</source>
        <translation>&amp;Dupliquer l’article courant…</translation>
    </message>
    <message>
        <source>Select &amp;All Items</source>
        <translation>Sélectionner &amp;tous les articles</translation>
    </message>
    <message>
        <source>&amp;Unselect All Items</source>
        <translation>Désélectionner tous les &amp;articles</translation>
    </message>
    <message>
        <source>&amp;Qty</source>
        <translation>&amp;Quantité</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Description</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Prix</translation>
    </message>
    <message>
        <source>A&amp;mount</source>
        <translation>&amp;Montant</translation>
    </message>
    <message>
        <source>&amp;Store</source>
        <translation>Ma&amp;gasin</translation>
    </message>
    <message>
        <source>&amp;Aisle</source>
        <translation>&amp;Rayon</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notes</translation>
    </message>
    <message>
        <source>&amp;About Shopping List...</source>
        <translation>À &amp;propos de Liste de courses…</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Lists</source>
        <translation>&amp;Effacer la liste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Open Rec&amp;ent</source>
        <translation>Listes &amp;récentes</translation>
    </message>
    <message>
        <source>&amp;Items</source>
        <translation>&amp;Articles</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>T&amp;rier par</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>Shopping List Manager - %1</source>
        <translation>Gestionnaire de listes de courses – %1</translation>
    </message>
    <message>
        <source>Velmor&apos;s Shopping List Manager</source>
        <translation>Gestionnaire de listes de courses de Velmor</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>Modifier «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Add A New Item</source>
        <translation>Ajouter un nouvel article</translation>
    </message>
    <message>
        <source>Search: %1</source>
        <translation>Recherche&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sorry, but &apos;%1&apos; is not a valid price!</source>
        <translation>Désolé, mais «&#xa0;%1&#xa0;» n’est pas un prix valide&#xa0;!</translation>
    </message>
    <message>
        <source>One or more items are checked, but have a QTY entry of 0!
Would you like to change those items to a quantity of 1 now?</source>
        <translation>Un ou plusieurs articles cochés ont une quantité de 0&#xa0;!
Voulez-vous passer la quantité de ces articles à 1 maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Quantity 0 makes no sense!</source>
        <translation>Une quantité de 0 n’a pas de sens&#xa0;!</translation>
    </message>
    <message>
        <source>Qty</source>
        <comment>report column heading</comment>
        <translation>Qté</translation>
    </message>
    <message>
        <source>Item</source>
        <comment>report column heading</comment>
        <translation>Article</translation>
    </message>
    <message>
        <source>Price</source>
        <comment>report column heading</comment>
        <translation>Prix</translation>
    </message>
    <message>
        <source>Amount</source>
        <comment>report column heading</comment>
        <translation>Montant</translation>
    </message>
    <message>
        <source>Store</source>
        <comment>report column heading</comment>
        <translation>Magasin</translation>
    </message>
    <message>
        <source>Aisle</source>
        <comment>report column heading</comment>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Store: </source>
        <translation>Magasin&#xa0;: </translation>
    </message>
    <message>
        <source>Total spent in this store: </source>
        <translation>Total prévu dans ce magasin&#xa0;: </translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation>Impression de la page %1 sur %2…</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example); lists are saved only to files.</source>
        <translation>Ce n’est pas un fichier ordinaire (c’est par exemple un tube ou un périphérique)&#xa0;; les listes ne sont enregistrées que dans des fichiers.</translation>
    </message>
    <message>
        <source>Saved list to %1</source>
        <translation>Liste enregistrée dans %1</translation>
    </message>
    <message>
        <source>The list could not be saved to &apos;%1&apos;:
%2

The file was being written in place and may be incomplete: save the list again once the problem is solved.</source>
        <translation>La liste n’a pas pu être enregistrée dans «&#xa0;%1&#xa0;»&#xa0;:
%2

Le fichier était écrit directement et peut être incomplet&#xa0;: enregistrez à nouveau la liste une fois le problème résolu.</translation>
    </message>
    <message>
        <source>The list could not be saved to &apos;%1&apos;:
%2

The file on disk has not been changed.</source>
        <translation>La liste n’a pas pu être enregistrée dans «&#xa0;%1&#xa0;»&#xa0;:
%2

Le fichier sur le disque n’a pas été modifié.</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>Ouverture de %1…</translation>
    </message>
    <message>
        <source>File %1 is too large to open (%2 MB).
This program opens lists of up to %3 MB.</source>
        <translation>Le fichier %1 est trop volumineux pour être ouvert (%2&#xa0;Mo).
Ce programme ouvre les listes jusqu’à %3&#xa0;Mo.</translation>
    </message>
    <message>
        <source>The file %1 could not be read:
%2</source>
        <translation>Le fichier %1 n’a pas pu être lu&#xa0;:
%2</translation>
    </message>
    <message>
        <source>File %1 is not a valid ShoppingList file.
Please try again, selecting a different file.</source>
        <translation>Le fichier %1 n’est pas un fichier de liste de courses (ShoppingList) valide.
Veuillez réessayer en choisissant un autre fichier.</translation>
    </message>
    <message>
        <source>Shopping List file: %1</source>
        <translation>Liste de courses&#xa0;: %1</translation>
    </message>
    <message>
        <source>File %1 holds 1 price that could not be read (the first: &apos;%2&apos;).
It is shown as %3; saving over the file asks first.</source>
        <translation>Le fichier %1 contient 1&#xa0;prix illisible («&#xa0;%2&#xa0;»).
Il est affiché comme %3&#xa0;; l’enregistrement par-dessus le fichier demandera d’abord confirmation.</translation>
    </message>
    <message numerus="yes">
        <source>File %1 holds %n prices that could not be read (the first: &apos;%2&apos;).
They are shown as %3; saving over the file asks first.</source>
        <translation>
            <numerusform>Le fichier %1 contient %n&#xa0;prix illisible («&#xa0;%2&#xa0;»).
Il est affiché comme %3&#xa0;; l’enregistrement par-dessus le fichier demandera d’abord confirmation.</numerusform>
            <numerusform>Le fichier %1 contient %n&#xa0;prix illisibles (le premier&#xa0;: «&#xa0;%2&#xa0;»).
Ils sont affichés comme %3&#xa0;; l’enregistrement par-dessus le fichier demandera d’abord confirmation.</numerusform>
        </translation>
    </message>
    <message>
        <source>File %1 is damaged: it ends before the list is complete, or holds text that could not be read.
1 item was read.</source>
        <translation>Le fichier %1 est endommagé&#xa0;: il se termine avant la fin de la liste ou contient du texte illisible.
1&#xa0;article a été lu.</translation>
    </message>
    <message numerus="yes">
        <source>File %1 is damaged: it ends before the list is complete, or holds text that could not be read.
%n items were read.</source>
        <translation>
            <numerusform>Le fichier %1 est endommagé&#xa0;: il se termine avant la fin de la liste ou contient du texte illisible.
%n&#xa0;article a été lu.</numerusform>
            <numerusform>Le fichier %1 est endommagé&#xa0;: il se termine avant la fin de la liste ou contient du texte illisible.
%n&#xa0;articles ont été lus.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.  Overwrite it now?</source>
        <translation>%1 a été modifié sur le disque depuis son ouverture ou son enregistrement. Le remplacer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Overwrite Changed File?</source>
        <translation>Remplacer le fichier modifié&#xa0;?</translation>
    </message>
    <message>
        <source>%1 could not be read completely when it was opened.  Overwrite it now?</source>
        <translation>%1 n’a pas pu être lu entièrement à l’ouverture. Le remplacer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Overwrite Damaged File?</source>
        <translation>Remplacer le fichier endommagé&#xa0;?</translation>
    </message>
    <message>
        <source>%1 holds prices that could not be read when it was opened; saving writes what the list shows instead.  Overwrite it now?</source>
        <translation>%1 contient des prix qui n’ont pas pu être lus à l’ouverture&#xa0;; l’enregistrement écrira à leur place ce qu’affiche la liste. Le remplacer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Overwrite Unread Prices?</source>
        <translation>Remplacer les prix illisibles&#xa0;?</translation>
    </message>
    <message>
        <source>Would you like to save changes to &apos;%1&apos;?</source>
        <translation>Voulez-vous enregistrer les modifications de «&#xa0;%1&#xa0;»&#xa0;?</translation>
    </message>
    <message>
        <source>Changes have been made...</source>
        <translation>Des modifications ont été faites…</translation>
    </message>
    <message>
        <source>Shopping List file not found.</source>
        <translation>Fichier de liste de courses introuvable.</translation>
    </message>
    <message>
        <source>Done saving new Shopping List file &apos;%1&apos;!</source>
        <translation>Nouvelle liste de courses «&#xa0;%1&#xa0;» enregistrée&#xa0;!</translation>
    </message>
    <message>
        <source>Do you want to save the current list as the default list
that is displayed every time the program starts?</source>
        <translation>Voulez-vous enregistrer la liste actuelle comme liste par défaut,
affichée à chaque démarrage du programme&#xa0;?</translation>
    </message>
    <message>
        <source>Save as Default Shopping List?</source>
        <translation>Enregistrer comme liste de courses par défaut&#xa0;?</translation>
    </message>
    <message>
        <source>There are no items selected to save!  Please select one or
more items to save to a new list, then try again.</source>
        <translation>Aucun article n’est sélectionné pour l’enregistrement&#xa0;! Sélectionnez un ou plusieurs
articles à enregistrer dans une nouvelle liste, puis réessayez.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>C’est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example); lists are read only from files.</source>
        <translation>Ce n’est pas un fichier ordinaire (c’est par exemple un tube ou un périphérique)&#xa0;; les listes ne sont lues que depuis des fichiers.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>La mémoire est insuffisante.</translation>
    </message>
    <message>
        <source>%1: not enough memory; not written</source>
        <translation>%1&#xa0;: mémoire insuffisante&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>it is too large to open (%1 MB)</source>
        <translation>il est trop volumineux pour être ouvert (%1&#xa0;Mo)</translation>
    </message>
    <message>
        <source>it could not be read (%1)</source>
        <translation>il n’a pas pu être lu (%1)</translation>
    </message>
    <message>
        <source>it is not a valid ShoppingList file</source>
        <translation>ce n’est pas un fichier de liste de courses (ShoppingList) valide</translation>
    </message>
    <message>
        <source>there was not enough memory to open it</source>
        <translation>la mémoire était insuffisante pour l’ouvrir</translation>
    </message>
    <message>
        <source>Not enough memory to open %1.
The list in the window has not been changed.</source>
        <translation>Mémoire insuffisante pour ouvrir %1.
La liste de la fenêtre n’a pas été modifiée.</translation>
    </message>
    <message>
        <source>%1 was not opened: %2.  Overwrite it now?</source>
        <translation>%1 n’a pas été ouvert&#xa0;: %2. Le remplacer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Overwrite Unread File?</source>
        <translation>Remplacer le fichier non lu&#xa0;?</translation>
    </message>
    <message>
        <source>Sorting...</source>
        <translation>Tri…</translation>
    </message>
    <message>
        <source>Preparing the shopping list...</source>
        <translation>Préparation de la liste de courses…</translation>
    </message>
    <message>
        <source>%1 %2%</source>
        <comment>progress: what is being done, then how far it has got in percent</comment>
        <translation>%1 %2&#xa0;%</translation>
    </message>
    <message>
        <source>Und&amp;o</source>
        <translation>Ann&amp;uler</translation>
    </message>
    <message>
        <source>Und&amp;o %1</source>
        <translation>Ann&amp;uler&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Rétabl&amp;ir</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>Rétabl&amp;ir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Drop one list file to open it.</source>
        <translation>Déposez un seul fichier de liste pour l’ouvrir.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Co&amp;pier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Coller</translation>
    </message>
    <message>
        <source>Nothing to paste: the clipboard holds no rows (lines of cells separated by tabs).</source>
        <translation>Rien à coller&#xa0;: le presse-papiers ne contient aucune ligne (cellules séparées par des tabulations).</translation>
    </message>
    <message>
        <source>1 line without a tab was not pasted.</source>
        <translation>1&#xa0;ligne sans tabulation n’a pas été collée.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines without a tab were not pasted.</source>
        <translation>
            <numerusform>%n&#xa0;ligne sans tabulation n’a pas été collée.</numerusform>
            <numerusform>%n&#xa0;lignes sans tabulation n’ont pas été collées.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 pasted price could not be read: &apos;%1&apos;.
It is set to %2.</source>
        <translation>1&#xa0;prix collé est illisible&#xa0;: «&#xa0;%1&#xa0;».
Il est mis à %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n pasted prices could not be read (the first: &apos;%1&apos;).
They are set to %2.</source>
        <translation>
            <numerusform>%n&#xa0;prix collé est illisible («&#xa0;%1&#xa0;»).
Il est mis à %2.</numerusform>
            <numerusform>%n&#xa0;prix collés sont illisibles (le premier&#xa0;: «&#xa0;%1&#xa0;»).
Ils sont mis à %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: in use by another copy of the program; the recent lists were not updated</source>
        <translation>%1&#xa0;: utilisé par une autre instance du programme&#xa0;; les listes récentes n’ont pas été mises à jour</translation>
    </message>
    <message>
        <source>%1: damaged; not written</source>
        <translation>%1&#xa0;: endommagé&#xa0;; non écrit</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Unsaved changes could not be kept in %1: %2</source>
        <translation>Les modifications non enregistrées n’ont pas pu être conservées dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1: holds unsaved changes of another list (%2); left as it is</source>
        <translation>%1&#xa0;: contient les modifications non enregistrées d’une autre liste (%2)&#xa0;; laissé tel quel</translation>
    </message>
    <message>
        <source>a new list</source>
        <translation>une nouvelle liste</translation>
    </message>
    <message>
        <source>%1: unsaved changes kept by a newer version of the program; left as it is</source>
        <translation>%1&#xa0;: modifications non enregistrées conservées par une version plus récente du programme&#xa0;; laissé tel quel</translation>
    </message>
    <message>
        <source>%1: damaged; left as it is</source>
        <translation>%1&#xa0;: endommagé&#xa0;; laissé tel quel</translation>
    </message>
    <message>
        <source>%1: could not be read (%2); left as it is</source>
        <translation>%1&#xa0;: illisible (%2)&#xa0;; laissé tel quel</translation>
    </message>
    <message>
        <source>%1 is no longer there, but changes to it made on %2 were kept.  Recover them now?</source>
        <translation>%1 n’existe plus, mais les modifications qui y ont été apportées le %2 ont été conservées. Les récupérer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>%1 has changes made on %2 that were never saved.  Recover them now?</source>
        <translation>%1 comporte des modifications du %2 qui n’ont jamais été enregistrées. Les récupérer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Recover Unsaved Changes?</source>
        <translation>Récupérer les modifications non enregistrées&#xa0;?</translation>
    </message>
    <message>
        <source>Reloading %1...</source>
        <translation>Rechargement de %1…</translation>
    </message>
    <message>
        <source>it is damaged: it ends before the list is complete, or holds text that could not be read</source>
        <translation>il est endommagé&#xa0;: il se termine avant la fin de la liste ou contient du texte illisible</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c’est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is a link that another user placed in a folder everyone can write to</source>
        <translation>c’est un lien placé par un autre utilisateur dans un dossier où tout le monde peut écrire</translation>
    </message>
    <message>
        <source>%1 is no longer on disk; the window keeps its list.</source>
        <translation>%1 n’est plus sur le disque&#xa0;; la fenêtre garde sa liste.</translation>
    </message>
    <message>
        <source>%1 changed on disk but was not reloaded (%2); the window keeps its list.</source>
        <translation>%1 a été modifié sur le disque mais n’a pas été rechargé (%2)&#xa0;; la fenêtre garde sa liste.</translation>
    </message>
    <message>
        <source>Reloaded %1: it changed on disk. Some of its prices could not be read and are shown as %2.</source>
        <translation>%1 rechargé&#xa0;: le fichier a été modifié sur le disque. Certains de ses prix n’ont pas pu être lus et sont affichés comme %2.</translation>
    </message>
    <message>
        <source>Reloaded %1: it changed on disk.</source>
        <translation>%1 rechargé&#xa0;: le fichier a été modifié sur le disque.</translation>
    </message>
    <message>
        <source>(deleted)</source>
        <translation>(supprimé)</translation>
    </message>
    <message>
        <source>(no description)</source>
        <translation>(sans description)</translation>
    </message>
    <message>
        <source>Saved list to %1 with 1 change from the file on disk.</source>
        <translation>Liste enregistrée dans %1 avec 1&#xa0;modification du fichier sur le disque.</translation>
    </message>
    <message numerus="yes">
        <source>Saved list to %1 with %n changes from the file on disk.</source>
        <translation>
            <numerusform>Liste enregistrée dans %1 avec %n&#xa0;modification du fichier sur le disque.</numerusform>
            <numerusform>Liste enregistrée dans %1 avec %n&#xa0;modifications du fichier sur le disque.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 left a conflict copy beside it (%3, made %4).  Merge it into the list?</source>
        <translation>%1&#xa0;: %2 a laissé une copie de conflit à côté (%3, créée le %4). La fusionner dans la liste&#xa0;?</translation>
    </message>
    <message>
        <source>Merge Conflict Copy?</source>
        <translation>Fusionner la copie de conflit&#xa0;?</translation>
    </message>
    <message>
        <source>some of its prices could not be read</source>
        <translation>certains de ses prix n’ont pas pu être lus</translation>
    </message>
    <message>
        <source>%1 was not merged into the list (%2); it is left as it is.</source>
        <translation>%1 n’a pas été fusionné dans la liste (%2)&#xa0;; le fichier reste tel quel.</translation>
    </message>
    <message>
        <source>The conflict copy %1 holds no item that the list lacks.</source>
        <translation>La copie de conflit %1 ne contient aucun article qui manque à la liste.</translation>
    </message>
    <message>
        <source>Merged 1 item from the conflict copy %1 into the list.</source>
        <translation>1 article de la copie de conflit %1 fusionné dans la liste.</translation>
    </message>
    <message numerus="yes">
        <source>Merged %n items from the conflict copy %1 into the list.</source>
        <translation>
            <numerusform>%n article de la copie de conflit %1 fusionné dans la liste.</numerusform>
            <numerusform>%n articles de la copie de conflit %1 fusionnés dans la liste.</numerusform>
        </translation>
    </message>
    <message>
        <source>Moved the conflict copy %1 to the trash.</source>
        <translation>La copie de conflit %1 a été placée dans la corbeille.</translation>
    </message>
    <message>
        <source>The conflict copy %1 could not be moved to the trash (%2); it is left beside the list.</source>
        <translation>La copie de conflit %1 n’a pas pu être placée dans la corbeille (%2)&#xa0;; elle reste à côté de la liste.</translation>
    </message>
    <message>
        <source>%1 could not be made</source>
        <translation>%1 n’a pas pu être créé</translation>
    </message>
</context>
<context>
    <name>platform::Application</name>
    <message>
        <source>There is not enough memory to complete the operation.</source>
        <translation>La mémoire est insuffisante pour terminer l’opération.</translation>
    </message>
</context>
<context>
    <name>platform::Dialogs</name>
    <message>
        <source>XML Files (*.xml)</source>
        <translation>Fichiers XML (*.xml)</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.
Please choose a file to print to.</source>
        <translation>%1 est un dossier, pas un fichier.
Veuillez choisir un fichier dans lequel imprimer.</translation>
    </message>
    <message>
        <source>%1 already exists.  Overwrite it now?</source>
        <translation>%1 existe déjà. Le remplacer maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Overwrite Existing File?</source>
        <translation>Remplacer le fichier existant&#xa0;?</translation>
    </message>
    <message>
        <source>Merge Changes into %1</source>
        <translation>Fusionner les modifications dans %1</translation>
    </message>
    <message>
        <source>%1 was changed on disk while this window held unsaved changes. Both are merged, but these items were changed differently on the two sides. Choose what to keep of each: Keep both keeps the two versions as separate items.</source>
        <translation>%1 a été modifié sur le disque alors que cette fenêtre contenait des modifications non enregistrées. Les deux sont fusionnées, mais ces articles ont été modifiés différemment des deux côtés. Choisissez ce qu’il faut garder de chacun&#xa0;: Garder les deux garde les deux versions comme articles distincts.</translation>
    </message>
    <message>
        <source>Items changed on both sides</source>
        <translation>Articles modifiés des deux côtés</translation>
    </message>
    <message>
        <source>This window: %1</source>
        <translation>Cette fenêtre&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file: %1</source>
        <translation>Le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Keep &amp;both</source>
        <translation>Garder les &amp;deux</translation>
    </message>
    <message>
        <source>Keep &amp;mine</source>
        <translation>Garder la &amp;mienne</translation>
    </message>
    <message>
        <source>Keep &amp;theirs</source>
        <translation>Garder celle du &amp;fichier</translation>
    </message>
</context>
<context>
    <name>platform::FileAccess</name>
    <message>
        <source>Unknown error %1</source>
        <translation>Erreur inconnue %1</translation>
    </message>
</context>
<context>
    <name>platform::FileWriter</name>
    <message>
        <source>%1 is a link that another user placed in a folder everyone can write to. Such links are never followed, so that no one can turn this program&apos;s reading or writing onto a file of their choosing.</source>
        <translation>%1 est un lien qu’un autre utilisateur a placé dans un dossier où tout le monde peut écrire. Ces liens ne sont jamais suivis, pour que personne ne puisse détourner la lecture ou l’écriture de ce programme vers un fichier de son choix.</translation>
    </message>
</context>
<context>
    <name>platform::Termination</name>
    <message>
        <source>Asking whether to save the changes to the shopping list</source>
        <translation>Demande s’il faut enregistrer les modifications de la liste de courses</translation>
    </message>
</context>
</TS>
