<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1: %2
Mit „%1 --help“ erhalten Sie weitere Informationen.
</translation>
    </message>
    <message>
        <source>Keeps the household shopping list and prints it by store and aisle.
Without FILE, opens the default list ./Pantrio.xml when it exists.</source>
        <translation>Führt die Einkaufsliste des Haushalts und druckt sie nach Laden und Gang geordnet.
Ohne DATEI wird die Standardliste ./Pantrio.xml geöffnet, sofern sie existiert.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and exit.</source>
        <translation>Die Version des Programms anzeigen und beenden.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>The list to open: a file name or a file:// address.</source>
        <translation>Die zu öffnende Liste: ein Dateiname oder eine file://-Adresse.</translation>
    </message>
    <message>
        <source>[FILE]</source>
        <translation>[DATEI]</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FILE]</source>
        <translation>Aufruf: %1 [Optionen] [DATEI]</translation>
    </message>
    <message>
        <source>Only one list can be opened at a time.</source>
        <translation>Es kann nur eine Liste auf einmal geöffnet werden.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; does not name a file on this computer.</source>
        <translation>„%1“ bezeichnet keine Datei auf diesem Computer.</translation>
    </message>
    <message>
        <source>The name of the list is empty.</source>
        <translation>Der Name der Liste ist leer.</translation>
    </message>
    <message>
        <source>A FILE whose name begins with a dash goes after --, or is written with ./ before it:
  %1 -- -week.xml
  %1 ./-week.xml</source>
        <translation>Eine DATEI, deren Name mit einem Bindestrich beginnt, steht nach -- oder wird mit ./ davor geschrieben:
  %1 -- -woche.xml
  %1 ./-woche.xml</translation>
    </message>
    <message>
        <source>To open the file %1, write %2 -- %1 or %2 ./%1</source>
        <translation>Um die Datei %1 zu öffnen, schreiben Sie %2 -- %1 oder %2 ./%1</translation>
    </message>
</context>
<context>
    <name>FileProblems</name>
    <message>
        <source>%1: is a folder, not a file; not read</source>
        <translation>%1: ist ein Ordner, keine Datei; nicht gelesen</translation>
    </message>
    <message>
        <source>%1: is a folder, not a file; not written</source>
        <translation>%1: ist ein Ordner, keine Datei; nicht geschrieben</translation>
    </message>
    <message>
        <source>%1: not a regular file; not read</source>
        <translation>%1: keine normale Datei; nicht gelesen</translation>
    </message>
    <message>
        <source>%1: not a regular file; not written</source>
        <translation>%1: keine normale Datei; nicht geschrieben</translation>
    </message>
    <message>
        <source>%1: a link that another user placed in a folder everyone can write to; not read</source>
        <translation>%1: eine Verknüpfung, die ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat; nicht gelesen</translation>
    </message>
    <message>
        <source>%1: a link that another user placed in a folder everyone can write to; not written</source>
        <translation>%1: eine Verknüpfung, die ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat; nicht geschrieben</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB; not read</source>
        <translation>%1: größer als %2 MB; nicht gelesen</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB; not written</source>
        <translation>%1: größer als %2 MB; nicht geschrieben</translation>
    </message>
    <message>
        <source>%1: %2; not read</source>
        <translation>%1: %2; nicht gelesen</translation>
    </message>
    <message>
        <source>%1: %2; not written</source>
        <translation>%1: %2; nicht geschrieben</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ItemModel</name>
    <message>
        <source>Qty</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Aisle</source>
        <translation>Gang</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Angekreuzt</translation>
    </message>
    <message>
        <source>Not checked</source>
        <translation>Nicht angekreuzt</translation>
    </message>
    <message>
        <source>Check mark</source>
        <translation>Häkchen</translation>
    </message>
</context>
<context>
    <name>ListHistory</name>
    <message>
        <source>Add Item</source>
        <translation>Artikel hinzufügen</translation>
    </message>
    <message>
        <source>Duplicate Item</source>
        <translation>Artikel duplizieren</translation>
    </message>
    <message>
        <source>Edit Item</source>
        <translation>Artikel bearbeiten</translation>
    </message>
    <message>
        <source>Delete Item</source>
        <translation>Artikel löschen</translation>
    </message>
    <message>
        <source>Check Item</source>
        <translation>Artikel ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck Item</source>
        <translation>Häkchen entfernen</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle Häkchen entfernen</translation>
    </message>
    <message>
        <source>Shopping Order</source>
        <translation>Einkaufsreihenfolge</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Edit Qty</source>
        <translation>Menge bearbeiten</translation>
    </message>
    <message>
        <source>Edit Description</source>
        <translation>Beschreibung bearbeiten</translation>
    </message>
    <message>
        <source>Edit Price</source>
        <translation>Preis bearbeiten</translation>
    </message>
    <message>
        <source>Edit Amount</source>
        <translation>Betrag bearbeiten</translation>
    </message>
    <message>
        <source>Edit Store</source>
        <translation>Laden bearbeiten</translation>
    </message>
    <message>
        <source>Edit Aisle</source>
        <translation>Gang bearbeiten</translation>
    </message>
    <message>
        <source>Edit Notes</source>
        <translation>Notizen bearbeiten</translation>
    </message>
    <message>
        <source>Sort by Check Mark</source>
        <translation>Nach Häkchen sortieren</translation>
    </message>
    <message>
        <source>Sort by Qty</source>
        <translation>Nach Menge sortieren</translation>
    </message>
    <message>
        <source>Sort by Description</source>
        <translation>Nach Beschreibung sortieren</translation>
    </message>
    <message>
        <source>Sort by Price</source>
        <translation>Nach Preis sortieren</translation>
    </message>
    <message>
        <source>Sort by Amount</source>
        <translation>Nach Betrag sortieren</translation>
    </message>
    <message>
        <source>Sort by Store</source>
        <translation>Nach Laden sortieren</translation>
    </message>
    <message>
        <source>Sort by Aisle</source>
        <translation>Nach Gang sortieren</translation>
    </message>
    <message>
        <source>Sort by Notes</source>
        <translation>Nach Notizen sortieren</translation>
    </message>
    <message>
        <source>Recover Unsaved Changes</source>
        <translation>Nicht gespeicherte Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>Merge Changes from the File</source>
        <translation>Änderungen aus der Datei zusammenführen</translation>
    </message>
    <message>
        <source>Merge Conflict Copy</source>
        <translation>Konfliktkopie zusammenführen</translation>
    </message>
</context>
<context>
    <name>PaintThreads</name>
    <message>
        <source>The system would not start another thread for the program: too many processes are running, or too little memory is left.</source>
        <translation>Das System startet keinen weiteren Thread für das Programm: Es laufen zu viele Prozesse, oder es ist zu wenig Speicher frei.</translation>
    </message>
</context>
<context>
    <name>ReportPrint</name>
    <message>
        <source>The shopping list could not be printed to &apos;%1&apos;:
%2

The file was not written.</source>
        <translation>Die Einkaufsliste konnte nicht in „%1“ gedruckt werden:
%2

Die Datei wurde nicht geschrieben.</translation>
    </message>
    <message>
        <source>The shopping list could not be printed on the printer &apos;%1&apos;.</source>
        <translation>Die Einkaufsliste konnte nicht auf dem Drucker „%1“ gedruckt werden.</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example).</source>
        <translation>Sie ist keine normale Datei (sondern zum Beispiel eine Pipe oder ein Gerät).</translation>
    </message>
    <message>
        <source>None of the pages chosen is in the shopping list, which has 1 page.</source>
        <translation>Keine der gewählten Seiten gehört zur Einkaufsliste; sie hat 1 Seite.</translation>
    </message>
    <message numerus="yes">
        <source>None of the pages chosen is in the shopping list, which has %n pages.</source>
        <translation>
            <numerusform>Keine der gewählten Seiten gehört zur Einkaufsliste; sie hat %n Seite.</numerusform>
            <numerusform>Keine der gewählten Seiten gehört zur Einkaufsliste; sie hat %n Seiten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>Version/Build:</source>
        <translation>Version/Build:</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>File Date:</source>
        <translation>Dateidatum:</translation>
    </message>
    <message>
        <source>Free to use and to give away for household use, with no warranty of any kind: check your list before you go shopping. Your lists stay on your computer.</source>
        <translation>Für den Haushalt frei zu nutzen und weiterzugeben, ohne jede Gewährleistung: Prüfen Sie Ihre Liste, bevor Sie einkaufen gehen. Ihre Listen bleiben auf Ihrem Computer.</translation>
    </message>
    <message>
        <source>About Velmor&apos;s Shopping List Manager...</source>
        <translation>Über Velmors Einkaufslisten-Manager …</translation>
    </message>
    <message>
        <source>Shopping List Manager</source>
        <translation>Einkaufslisten-Manager</translation>
    </message>
    <message>
        <source>A shopping cart beside the words: Plan the trip, tick it off, spend less.</source>
        <translation>Ein Einkaufswagen neben den englischen Worten: Plan the trip, tick it off, spend less. (Einkauf planen, abhaken, weniger ausgeben.)</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>Versionsinformationen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No version information found</source>
        <translation>Keine Versionsinformationen gefunden</translation>
    </message>
</context>
<context>
    <name>TItemForm</name>
    <message>
        <source>Edit an Item</source>
        <translation>Artikel bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Qty</source>
        <translation>&amp;Menge</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Preis</translation>
    </message>
    <message>
        <source>S&amp;tore</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Aisle</source>
        <translation>&amp;Gang</translation>
    </message>
    <message>
        <source>&amp;Save!</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Notizen:</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Shopping List</source>
        <translation>Einkaufsliste</translation>
    </message>
    <message>
        <source>Shopping list items</source>
        <translation>Artikel der Einkaufsliste</translation>
    </message>
    <message>
        <source>Quick search</source>
        <translation>Schnellsuche</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>Close the search</source>
        <translation>Suche schließen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Shopping list report</source>
        <translation>Einkaufszettel</translation>
    </message>
    <message>
        <source>Select Items</source>
        <translation>Artikel auswählen</translation>
    </message>
    <message>
        <source>View the Shopping List</source>
        <translation>Einkaufszettel ansehen</translation>
    </message>
    <message>
        <source>Amount spent:   </source>
        <translation>Ausgaben:   </translation>
    </message>
    <message>
        <source>Amount spent</source>
        <translation>Ausgaben</translation>
    </message>
    <message>
        <source>&amp;View Shopping Order</source>
        <translation>&amp;Einkaufsreihenfolge</translation>
    </message>
    <message>
        <source>&amp;Create a New Shopping List</source>
        <translation>&amp;Neue Einkaufsliste anlegen</translation>
    </message>
    <message>
        <source>&amp;Open Shopping List...</source>
        <translation>Einkaufsliste ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>&amp;Save Shopping List</source>
        <translation>Einkaufsliste &amp;speichern</translation>
    </message>
    <message>
        <source>Save Shopping List &amp;As...</source>
        <translation>Einkaufsliste speichern &amp;unter …</translation>
    </message>
    <message>
        <source>Save As &amp;Default List</source>
        <translation>Als S&amp;tandardliste speichern</translation>
    </message>
    <message>
        <source>Save Selected Items to &amp;New List...</source>
        <translation>&amp;Ausgewählte Artikel als neue Liste speichern …</translation>
    </message>
    <message>
        <source>Create / &amp;Refresh the Shopping List...</source>
        <translation>Einkaufszettel &amp;erstellen/aktualisieren …</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken …</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau …</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Add a &amp;New Item</source>
        <translation>&amp;Neuen Artikel hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Add a New Item</source>
        <translation>Neuen Artikel &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete the Selected Item</source>
        <translation>Ausgewählten Artikel &amp;löschen</translation>
    </message>
    <message>
        <source>D&amp;uplicate the Current Item...</source>
        <translation>Aktuellen Artikel d&amp;uplizieren …</translation>
    </message>
    <message>
        <source>Select &amp;All Items</source>
        <translation>Alle Artikel ankreu&amp;zen</translation>
    </message>
    <message>
        <source>&amp;Unselect All Items</source>
        <translation>Alle Häkchen en&amp;tfernen</translation>
    </message>
    <message>
        <source>&amp;Qty</source>
        <translation>&amp;Menge</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Price</source>
        <translation>&amp;Preis</translation>
    </message>
    <message>
        <source>A&amp;mount</source>
        <translation>Be&amp;trag</translation>
    </message>
    <message>
        <source>&amp;Store</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Aisle</source>
        <translation>&amp;Gang</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>&amp;Notizen</translation>
    </message>
    <message>
        <source>&amp;About Shopping List...</source>
        <translation>Ü&amp;ber Einkaufsliste …</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Lists</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open Rec&amp;ent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Items</source>
        <translation>&amp;Artikel</translation>
    </message>
    <message>
        <source>&amp;Sort by</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Shopping List Manager - %1</source>
        <translation>Einkaufslisten-Manager – %1</translation>
    </message>
    <message>
        <source>Velmor&apos;s Shopping List Manager</source>
        <translation>Velmors Einkaufslisten-Manager</translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;</source>
        <translation>„%1“ bearbeiten</translation>
    </message>
    <message>
        <source>Add A New Item</source>
        <translation>Neuen Artikel hinzufügen</translation>
    </message>
    <message>
        <source>Search: %1</source>
        <translation>Suche: %1</translation>
    </message>
    <message>
        <source>Sorry, but &apos;%1&apos; is not a valid price!</source>
        <translation>„%1“ ist leider kein gültiger Preis!</translation>
    </message>
    <message>
        <source>One or more items are checked, but have a QTY entry of 0!
Would you like to change those items to a quantity of 1 now?</source>
        <translation>Mindestens ein angekreuzter Artikel hat die Menge 0!
Möchten Sie die Menge dieser Artikel jetzt auf 1 setzen?</translation>
    </message>
    <message>
        <source>Quantity 0 makes no sense!</source>
        <translation>Menge 0 ergibt keinen Sinn!</translation>
    </message>
    <message>
        <source>Qty</source>
        <comment>report column heading</comment>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Item</source>
        <comment>report column heading</comment>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Price</source>
        <comment>report column heading</comment>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Amount</source>
        <comment>report column heading</comment>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Store</source>
        <comment>report column heading</comment>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Aisle</source>
        <comment>report column heading</comment>
        <translation>Gang</translation>
    </message>
    <message>
        <source>Store: </source>
        <translation>Laden: </translation>
    </message>
    <message>
        <source>Total spent in this store: </source>
        <translation>Summe in diesem Laden: </translation>
    </message>
    <message>
        <source>Printing page %1 of %2...</source>
        <translation>Seite %1 von %2 wird gedruckt …</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example); lists are saved only to files.</source>
        <translation>Sie ist keine normale Datei (sondern zum Beispiel eine Pipe oder ein Gerät); Listen werden nur in Dateien gespeichert.</translation>
    </message>
    <message>
        <source>Saved list to %1</source>
        <translation>Liste in %1 gespeichert</translation>
    </message>
    <message>
        <source>The list could not be saved to &apos;%1&apos;:
%2

The file was being written in place and may be incomplete: save the list again once the problem is solved.</source>
        <translation>Die Liste konnte nicht in „%1“ gespeichert werden:
%2

Die Datei wurde direkt überschrieben und ist möglicherweise unvollständig: Speichern Sie die Liste erneut, sobald das Problem behoben ist.</translation>
    </message>
    <message>
        <source>The list could not be saved to &apos;%1&apos;:
%2

The file on disk has not been changed.</source>
        <translation>Die Liste konnte nicht in „%1“ gespeichert werden:
%2

Die Datei auf dem Datenträger ist unverändert.</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
    <message>
        <source>File %1 is too large to open (%2 MB).
This program opens lists of up to %3 MB.</source>
        <translation>Die Datei %1 ist zu groß zum Öffnen (%2 MB).
Dieses Programm öffnet Listen bis %3 MB.</translation>
    </message>
    <message>
        <source>The file %1 could not be read:
%2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden:
%2</translation>
    </message>
    <message>
        <source>File %1 is not a valid ShoppingList file.
Please try again, selecting a different file.</source>
        <translation>Die Datei %1 ist keine gültige Einkaufslisten-Datei (ShoppingList).
Bitte versuchen Sie es mit einer anderen Datei erneut.</translation>
    </message>
    <message>
        <source>Shopping List file: %1</source>
        <translation>Einkaufsliste: %1</translation>
    </message>
    <message>
        <source>File %1 holds 1 price that could not be read (the first: &apos;%2&apos;).
It is shown as %3; saving over the file asks first.</source>
        <translation>Die Datei %1 enthält 1 Preis, der nicht gelesen werden konnte („%2“).
Er wird als %3 angezeigt; vor dem Überschreiben der Datei wird nachgefragt.</translation>
    </message>
    <message numerus="yes">
        <source>File %1 holds %n prices that could not be read (the first: &apos;%2&apos;).
They are shown as %3; saving over the file asks first.</source>
        <translation>
            <numerusform>Die Datei %1 enthält %n Preis, der nicht gelesen werden konnte („%2“).
Er wird als %3 angezeigt; vor dem Überschreiben der Datei wird nachgefragt.</numerusform>
            <numerusform>Die Datei %1 enthält %n Preise, die nicht gelesen werden konnten (der erste: „%2“).
Sie werden als %3 angezeigt; vor dem Überschreiben der Datei wird nachgefragt.</numerusform>
        </translation>
    </message>
    <message>
        <source>File %1 is damaged: it ends before the list is complete, or holds text that could not be read.
1 item was read.</source>
        <translation>Die Datei %1 ist beschädigt: Sie endet vor dem Ende der Liste oder enthält Text, der nicht gelesen werden konnte.
1 Artikel wurde gelesen.</translation>
    </message>
    <message numerus="yes">
        <source>File %1 is damaged: it ends before the list is complete, or holds text that could not be read.
%n items were read.</source>
        <translation>
            <numerusform>Die Datei %1 ist beschädigt: Sie endet vor dem Ende der Liste oder enthält Text, der nicht gelesen werden konnte.
%n Artikel wurde gelesen.</numerusform>
            <numerusform>Die Datei %1 ist beschädigt: Sie endet vor dem Ende der Liste oder enthält Text, der nicht gelesen werden konnte.
%n Artikel wurden gelesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened or saved.  Overwrite it now?</source>
        <translation>%1 wurde auf dem Datenträger geändert, seit die Datei geöffnet oder gespeichert wurde. Jetzt überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite Changed File?</source>
        <translation>Geänderte Datei überschreiben?</translation>
    </message>
    <message>
        <source>%1 could not be read completely when it was opened.  Overwrite it now?</source>
        <translation>%1 konnte beim Öffnen nicht vollständig gelesen werden. Jetzt überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite Damaged File?</source>
        <translation>Beschädigte Datei überschreiben?</translation>
    </message>
    <message>
        <source>%1 holds prices that could not be read when it was opened; saving writes what the list shows instead.  Overwrite it now?</source>
        <translation>%1 enthält Preise, die beim Öffnen nicht gelesen werden konnten; beim Speichern wird stattdessen geschrieben, was die Liste anzeigt. Jetzt überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite Unread Prices?</source>
        <translation>Ungelesene Preise überschreiben?</translation>
    </message>
    <message>
        <source>Would you like to save changes to &apos;%1&apos;?</source>
        <translation>Möchten Sie die Änderungen an „%1“ speichern?</translation>
    </message>
    <message>
        <source>Changes have been made...</source>
        <translation>Es wurden Änderungen vorgenommen …</translation>
    </message>
    <message>
        <source>Shopping List file not found.</source>
        <translation>Einkaufslisten-Datei nicht gefunden.</translation>
    </message>
    <message>
        <source>Done saving new Shopping List file &apos;%1&apos;!</source>
        <translation>Neue Einkaufsliste „%1“ gespeichert!</translation>
    </message>
    <message>
        <source>Do you want to save the current list as the default list
that is displayed every time the program starts?</source>
        <translation>Möchten Sie die aktuelle Liste als Standardliste speichern,
die bei jedem Programmstart angezeigt wird?</translation>
    </message>
    <message>
        <source>Save as Default Shopping List?</source>
        <translation>Als Standard-Einkaufsliste speichern?</translation>
    </message>
    <message>
        <source>There are no items selected to save!  Please select one or
more items to save to a new list, then try again.</source>
        <translation>Es sind keine Artikel zum Speichern ausgewählt! Bitte wählen Sie einen
oder mehrere Artikel für die neue Liste aus und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Sie ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not a regular file (a pipe or a device, for example); lists are read only from files.</source>
        <translation>Sie ist keine normale Datei (sondern zum Beispiel eine Pipe oder ein Gerät); Listen werden nur aus Dateien gelesen.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>Es ist nicht genug Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>%1: not enough memory; not written</source>
        <translation>%1: nicht genug Arbeitsspeicher; nicht geschrieben</translation>
    </message>
    <message>
        <source>it is too large to open (%1 MB)</source>
        <translation>sie ist zu groß zum Öffnen (%1 MB)</translation>
    </message>
    <message>
        <source>it could not be read (%1)</source>
        <translation>sie konnte nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>it is not a valid ShoppingList file</source>
        <translation>sie ist keine gültige Einkaufslisten-Datei (ShoppingList)</translation>
    </message>
    <message>
        <source>there was not enough memory to open it</source>
        <translation>es war nicht genug Arbeitsspeicher vorhanden, um sie zu öffnen</translation>
    </message>
    <message>
        <source>Not enough memory to open %1.
The list in the window has not been changed.</source>
        <translation>Nicht genug Arbeitsspeicher, um %1 zu öffnen.
Die Liste im Fenster ist unverändert.</translation>
    </message>
    <message>
        <source>%1 was not opened: %2.  Overwrite it now?</source>
        <translation>%1 wurde nicht geöffnet: %2. Jetzt überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite Unread File?</source>
        <translation>Ungelesene Datei überschreiben?</translation>
    </message>
    <message>
        <source>Sorting...</source>
        <translation>Sortieren …</translation>
    </message>
    <message>
        <source>Preparing the shopping list...</source>
        <translation>Einkaufszettel wird vorbereitet …</translation>
    </message>
    <message>
        <source>%1 %2%</source>
        <comment>progress: what is being done, then how far it has got in percent</comment>
        <translation>%1 %2&#xa0;%</translation>
    </message>
    <message>
        <source>Und&amp;o</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Und&amp;o %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>Wieder&amp;herstellen: %1</translation>
    </message>
    <message>
        <source>Drop one list file to open it.</source>
        <translation>Ziehen Sie genau eine Listendatei hierher, um sie zu öffnen.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Ein&amp;fügen</translation>
    </message>
    <message>
        <source>Nothing to paste: the clipboard holds no rows (lines of cells separated by tabs).</source>
        <translation>Nichts einzufügen: Die Zwischenablage enthält keine Zeilen (durch Tabulatoren getrennte Zellen).</translation>
    </message>
    <message>
        <source>1 line without a tab was not pasted.</source>
        <translation>1 Zeile ohne Tabulator wurde nicht eingefügt.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines without a tab were not pasted.</source>
        <translation>
            <numerusform>%n Zeile ohne Tabulator wurde nicht eingefügt.</numerusform>
            <numerusform>%n Zeilen ohne Tabulator wurden nicht eingefügt.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 pasted price could not be read: &apos;%1&apos;.
It is set to %2.</source>
        <translation>1 eingefügter Preis konnte nicht gelesen werden: „%1“.
Er wird auf %2 gesetzt.</translation>
    </message>
    <message numerus="yes">
        <source>%n pasted prices could not be read (the first: &apos;%1&apos;).
They are set to %2.</source>
        <translation>
            <numerusform>%n eingefügter Preis konnte nicht gelesen werden („%1“).
Er wird auf %2 gesetzt.</numerusform>
            <numerusform>%n eingefügte Preise konnten nicht gelesen werden (der erste: „%1“).
Sie werden auf %2 gesetzt.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: in use by another copy of the program; the recent lists were not updated</source>
        <translation>%1: von einer anderen Kopie des Programms belegt; die zuletzt geöffneten Listen wurden nicht aktualisiert</translation>
    </message>
    <message>
        <source>%1: damaged; not written</source>
        <translation>%1: beschädigt; nicht geschrieben</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine normale Datei</translation>
    </message>
    <message>
        <source>Unsaved changes could not be kept in %1: %2</source>
        <translation>Nicht gespeicherte Änderungen konnten nicht in %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>%1: holds unsaved changes of another list (%2); left as it is</source>
        <translation>%1: enthält nicht gespeicherte Änderungen einer anderen Liste (%2); unverändert gelassen</translation>
    </message>
    <message>
        <source>a new list</source>
        <translation>eine neue Liste</translation>
    </message>
    <message>
        <source>%1: unsaved changes kept by a newer version of the program; left as it is</source>
        <translation>%1: nicht gespeicherte Änderungen einer neueren Version des Programms; unverändert gelassen</translation>
    </message>
    <message>
        <source>%1: damaged; left as it is</source>
        <translation>%1: beschädigt; unverändert gelassen</translation>
    </message>
    <message>
        <source>%1: could not be read (%2); left as it is</source>
        <translation>%1: konnte nicht gelesen werden (%2); unverändert gelassen</translation>
    </message>
    <message>
        <source>%1 is no longer there, but changes to it made on %2 were kept.  Recover them now?</source>
        <translation>%1 ist nicht mehr vorhanden, aber die Änderungen daran vom %2 wurden aufbewahrt. Jetzt wiederherstellen?</translation>
    </message>
    <message>
        <source>%1 has changes made on %2 that were never saved.  Recover them now?</source>
        <translation>%1 hat Änderungen vom %2, die nie gespeichert wurden. Jetzt wiederherstellen?</translation>
    </message>
    <message>
        <source>Recover Unsaved Changes?</source>
        <translation>Nicht gespeicherte Änderungen wiederherstellen?</translation>
    </message>
    <message>
        <source>Reloading %1...</source>
        <translation>%1 wird neu geladen …</translation>
    </message>
    <message>
        <source>it is damaged: it ends before the list is complete, or holds text that could not be read</source>
        <translation>sie ist beschädigt: Sie endet vor dem Ende der Liste oder enthält Text, der nicht gelesen werden konnte</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine normale Datei</translation>
    </message>
    <message>
        <source>it is a link that another user placed in a folder everyone can write to</source>
        <translation>sie ist eine Verknüpfung, die ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat</translation>
    </message>
    <message>
        <source>%1 is no longer on disk; the window keeps its list.</source>
        <translation>%1 ist nicht mehr auf dem Datenträger; das Fenster behält seine Liste.</translation>
    </message>
    <message>
        <source>%1 changed on disk but was not reloaded (%2); the window keeps its list.</source>
        <translation>%1 wurde auf dem Datenträger geändert, aber nicht neu geladen (%2); das Fenster behält seine Liste.</translation>
    </message>
    <message>
        <source>Reloaded %1: it changed on disk. Some of its prices could not be read and are shown as %2.</source>
        <translation>%1 neu geladen: Die Datei wurde auf dem Datenträger geändert. Einige ihrer Preise konnten nicht gelesen werden und werden als %2 angezeigt.</translation>
    </message>
    <message>
        <source>Reloaded %1: it changed on disk.</source>
        <translation>%1 neu geladen: Die Datei wurde auf dem Datenträger geändert.</translation>
    </message>
    <message>
        <source>(deleted)</source>
        <translation>(gelöscht)</translation>
    </message>
    <message>
        <source>(no description)</source>
        <translation>(keine Beschreibung)</translation>
    </message>
    <message>
        <source>Saved list to %1 with 1 change from the file on disk.</source>
        <translation>Liste in %1 gespeichert, mit 1 Änderung aus der Datei auf dem Datenträger.</translation>
    </message>
    <message numerus="yes">
        <source>Saved list to %1 with %n changes from the file on disk.</source>
        <translation>
            <numerusform>Liste in %1 gespeichert, mit %n Änderung aus der Datei auf dem Datenträger.</numerusform>
            <numerusform>Liste in %1 gespeichert, mit %n Änderungen aus der Datei auf dem Datenträger.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 left a conflict copy beside it (%3, made %4).  Merge it into the list?</source>
        <translation>%1: %2 hat daneben eine Konfliktkopie hinterlassen (%3, erstellt am %4). Soll sie mit der Liste zusammengeführt werden?</translation>
    </message>
    <message>
        <source>Merge Conflict Copy?</source>
        <translation>Konfliktkopie zusammenführen?</translation>
    </message>
    <message>
        <source>some of its prices could not be read</source>
        <translation>einige ihrer Preise konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 was not merged into the list (%2); it is left as it is.</source>
        <translation>%1 wurde nicht mit der Liste zusammengeführt (%2); die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The conflict copy %1 holds no item that the list lacks.</source>
        <translation>Die Konfliktkopie %1 enthält keinen Artikel, der der Liste fehlt.</translation>
    </message>
    <message>
        <source>Merged 1 item from the conflict copy %1 into the list.</source>
        <translation>1 Artikel aus der Konfliktkopie %1 in die Liste übernommen.</translation>
    </message>
    <message numerus="yes">
        <source>Merged %n items from the conflict copy %1 into the list.</source>
        <translation>
            <numerusform>%n Artikel aus der Konfliktkopie %1 in die Liste übernommen.</numerusform>
            <numerusform>%n Artikel aus der Konfliktkopie %1 in die Liste übernommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Moved the conflict copy %1 to the trash.</source>
        <translation>Die Konfliktkopie %1 wurde in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>The conflict copy %1 could not be moved to the trash (%2); it is left beside the list.</source>
        <translation>Die Konfliktkopie %1 konnte nicht in den Papierkorb verschoben werden (%2); sie bleibt neben der Liste liegen.</translation>
    </message>
    <message>
        <source>%1 could not be made</source>
        <translation>%1 konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>platform::Application</name>
    <message>
        <source>There is not enough memory to complete the operation.</source>
        <translation>Es ist nicht genug Arbeitsspeicher vorhanden, um den Vorgang abzuschließen.</translation>
    </message>
</context>
<context>
    <name>platform::Dialogs</name>
    <message>
        <source>XML Files (*.xml)</source>
        <translation>XML-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.
Please choose a file to print to.</source>
        <translation>%1 ist ein Ordner, keine Datei.
Bitte wählen Sie eine Datei, in die gedruckt werden soll.</translation>
    </message>
    <message>
        <source>%1 already exists.  Overwrite it now?</source>
        <translation>%1 existiert bereits. Jetzt überschreiben?</translation>
    </message>
    <message>
        <source>Overwrite Existing File?</source>
        <translation>Vorhandene Datei überschreiben?</translation>
    </message>
    <message>
        <source>Merge Changes into %1</source>
        <translation>Änderungen in %1 zusammenführen</translation>
    </message>
    <message>
        <source>%1 was changed on disk while this window held unsaved changes. Both are merged, but these items were changed differently on the two sides. Choose what to keep of each: Keep both keeps the two versions as separate items.</source>
        <translation>%1 wurde auf dem Datenträger geändert, während dieses Fenster ungespeicherte Änderungen enthielt. Beides wird zusammengeführt, doch diese Artikel wurden auf beiden Seiten verschieden geändert. Wählen Sie, was von jedem bleiben soll: Beide behalten behält beide Fassungen als eigene Artikel.</translation>
    </message>
    <message>
        <source>Items changed on both sides</source>
        <translation>Auf beiden Seiten geänderte Artikel</translation>
    </message>
    <message>
        <source>This window: %1</source>
        <translation>Dieses Fenster: %1</translation>
    </message>
    <message>
        <source>The file: %1</source>
        <translation>Die Datei: %1</translation>
    </message>
    <message>
        <source>Keep &amp;both</source>
        <translation>&amp;Beide behalten</translation>
    </message>
    <message>
        <source>Keep &amp;mine</source>
        <translation>&amp;Meine behalten</translation>
    </message>
    <message>
        <source>Keep &amp;theirs</source>
        <translation>Die der &amp;Datei behalten</translation>
    </message>
</context>
<context>
    <name>platform::FileAccess</name>
    <message>
        <source>Unknown error %1</source>
        <translation>Unbekannter Fehler %1</translation>
    </message>
</context>
<context>
    <name>platform::FileWriter</name>
    <message>
        <source>%1 is a link that another user placed in a folder everyone can write to. Such links are never followed, so that no one can turn this program&apos;s reading or writing onto a file of their choosing.</source>
        <translation>%1 ist eine Verknüpfung, die ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat. Solchen Verknüpfungen wird nie gefolgt, damit niemand das Lesen oder Schreiben dieses Programms auf eine Datei seiner Wahl umlenken kann.</translation>
    </message>
</context>
<context>
    <name>platform::Termination</name>
    <message>
        <source>Asking whether to save the changes to the shopping list</source>
        <translation>Fragt, ob die Änderungen an der Einkaufsliste gespeichert werden sollen</translation>
    </message>
</context>
</TS>
