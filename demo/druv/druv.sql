-- The DRUV tables and columns the exporter reads, in SQL that SQLite and MariaDB both take.
CREATE TABLE statusesconf (iStatusId INTEGER, sDescription TEXT);
CREATE TABLE version (sVersion TEXT, iDate INTEGER);
CREATE TABLE users (iId INTEGER PRIMARY KEY, sUser TEXT, bActive INTEGER, iAccessLevel INTEGER);
CREATE TABLE clients (
  iId INTEGER PRIMARY KEY, sFName TEXT, sSName TEXT, sCompany TEXT, sNIP TEXT, sStreet TEXT,
  sAddrBuild TEXT, sAddrLoc TEXT, sCity TEXT, sPostal TEXT, sEmail TEXT, sEmail2 TEXT,
  sPhone TEXT, sPhone2 TEXT, sDescription TEXT);
CREATE TABLE typesconf (iTypeId INTEGER PRIMARY KEY, sDescription TEXT, bVisible INTEGER);
CREATE TABLE fieldsconf (sName TEXT, sValue TEXT, bRequired INTEGER);
CREATE TABLE hardware (iId INTEGER PRIMARY KEY, sHName TEXT, iHType INTEGER, iStoreStatus INTEGER);
CREATE TABLE repairs (
  iId INTEGER PRIMARY KEY, sNum TEXT, iAddDate INTEGER, iEndDate INTEGER, sCost TEXT, sDefect TEXT,
  sSolution TEXT, sComment TEXT, iClientId INTEGER, iSubmitterId INTEGER, iTechnicanId INTEGER,
  iHardwareId INTEGER, iStatus INTEGER, iType INTEGER,
  sField1 TEXT, sField2 TEXT, sField3 TEXT, sField4 TEXT, sField5 TEXT, sField6 TEXT, sField7 TEXT,
  sField8 TEXT, sField9 TEXT, sField10 TEXT, sField11 TEXT, sField12 TEXT, sField13 TEXT, sField14 TEXT);
-- A small DRUV shop holding the cases the export must get right.
INSERT INTO version VALUES ('2.4', 100), ('2.5 R&D', 200), ('2.3', 50);

INSERT INTO statusesconf VALUES (0, 'Przyjęte'), (1, 'W naprawie'), (5, 'Gotowe'),
  (9, 'Własny status'), (NULL, 'Bez numeru'), (6, 'Decyzja klienta');

INSERT INTO users VALUES (1, 'admin', 1, 0), (2, 'Jan <Serwisant>', 1, 2),
  (3, 'Były pracownik', 0, 1), (4, 'Bez flag', NULL, NULL);

INSERT INTO clients VALUES
  (1, 'Jan', 'Kowalski', 'Serwis "Kowalski" & Syn', 'PL 123-456-32-18', 'ul. Długa', '5', '12',
   'Warszawa', '00-001', 'jan@example.pl', 'biuro@example.pl', '+48 (22) 123-45-67', '600 700 800',
   'Stały klient <VIP>'),
  (2, 'Anna', 'Nowak', '', '5260001246', 'Polna', '7', '', 'Kraków', '30-001', 'anna@example.pl', NULL,
   '', '501-502-503', 'Faktura VAT'),
  (3, 'Piotr', 'Zieliński', 'Firma X', 'brak', 'Leśna', '3', NULL, 'Gdańsk', NULL, NULL, NULL,
   'nie ma', NULL, 'Adres bez kodu'),
  (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (5, 'Zoë', 'Łącka', NULL, NULL, 'Rynek', '1', NULL, 'Wrocław', '50-001', NULL, NULL, '71 111 11 11',
   NULL, 'Dzięki 👍 ''super''');

INSERT INTO typesconf VALUES (1, 'Laptop', 1), (2, 'Drukarka & skaner', 0), (3, 'Telefon', NULL);

INSERT INTO fieldsconf VALUES ('sField1', 'Kolor', 0), ('sField3', 'Numer seryjny', 1),
  ('sField7', '', 0), ('sField2', NULL, 1), ('sField14', 'Uwagi <dodatkowe>', 0);

INSERT INTO hardware VALUES (1, 'ThinkPad T480', 1, 0), (2, 'HP LaserJet', 2, 6),
  (3, 'iPhone 12 & etui', 3, 1), (4, NULL, NULL, NULL);

INSERT INTO repairs (iId, sNum, iAddDate, iEndDate, sCost, sDefect, sSolution, sComment, iClientId,
  iSubmitterId, iTechnicanId, iHardwareId, iStatus, iType, sField1, sField3, sField7, sField14) VALUES
  (57, '12/19', 86400, 0, '9,99 zł', 'Nie włącza się <pilne>', 'Wymiana zasilacza', 'Klient & żona',
   1, 0, 10, 1, 1, 1, 'czarny', 'SN-001', 'x', 'koniec'),
  (58, '', 0, 2147483647, NULL, 'Zacina papier', '', NULL, 2, 2, 0, 2, 9, 0, NULL, NULL, NULL, NULL),
  (59, NULL, -1, 60, '1200', NULL, NULL, 'Pęknięty ekran', 5, 1, 2, 3, 7, NULL, NULL, 'IMEI 35-1',
   NULL, NULL),
  (60, 'bez sprzętu', 100, 100, '1', 'x', 'x', 'x', 1, 1, 1, 99, 1, 1, NULL, NULL, NULL, NULL),
  (61, 'R/61', 946684800, 978307199, '0', 'Brak statusu', NULL, NULL, 4, 0, 0, 4, NULL, 1, NULL,
   NULL, NULL, NULL);
