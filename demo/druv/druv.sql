-- Demo DRUV database: "Serwis komputerowy" in Tarnów, a small shop with three years of repairs.
-- The build turns this file into dane/druv.db of the demo DRUV folder (demo/CMakeLists.txt).
-- Tables and columns as the exporter reads them (tests/fixtures/druv_schema.sql); plain SQL
-- that SQLite and MariaDB both take: no backslashes, '' for an apostrophe.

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

-- Upgrade history; the newest by iDate is the version in use.
INSERT INTO version VALUES ('2.6.1', 1673856000), ('2.7.3', 1762155000), ('2.7.0', 1725257700);

-- DRUV's own statuses 0..6 and one that the shop added.
INSERT INTO statusesconf VALUES
  (0, 'Przyjęte'),
  (1, 'Diagnoza'),
  (2, 'W naprawie'),
  (3, 'Czeka na części'),
  (4, 'Anulowane'),
  (5, 'Gotowe do odbioru'),
  (6, 'Oczekuje na decyzję klienta'),
  (9, 'Wysłane do serwisu zewnętrznego');

-- iAccessLevel 0 is the administrator; Damian left the shop in 2024.
INSERT INTO users VALUES
  (1, 'admin', 1, 0),
  (2, 'Paweł Kmiecik', 1, 1),
  (3, 'Michał Sowa', 1, 2),
  (4, 'Agnieszka Dudek', 1, 3),
  (5, 'Damian Nowicki', 0, 2);

-- Clients: private people and firms from Tarnów and around, typed in by hand over the years.
INSERT INTO clients VALUES
  (1, 'Jan', 'Kowalczyk', '', '', 'ul. Krakowska', '45', '12', 'Tarnów', '33-100', 'jan.kowalczyk@wp.pl', '', '+48 601 234 567', '', ''),
  (2, 'Anna', 'Wójcik', NULL, NULL, 'ul. Lwowska', '118', '', 'Tarnów', '33-100', 'ania.wojcik82@onet.pl', NULL, '604-112-908', '14 621 45 90', 'Woli kontakt SMS'),
  (3, 'Grzegorz', 'Mazur', 'Biuro Rachunkowe „Bilans” Grzegorz Mazur', 'PL 873-215-60-42', 'ul. Wałowa', '8', '3', 'Tarnów', '33-100', 'biuro@bilans-tarnow.pl', 'g.mazur@bilans-tarnow.pl', '(14) 622 30 15', '+48 602 345 118', 'Faktura VAT, płatność przelewem 14 dni'),
  (4, 'Katarzyna', 'Zając', '', '', 'os. Jasna', '12', '34', 'Tarnów', '33-100', 'kasia.zajac@gmail.com', '', '+48603998271', '', 'Laptop i telefon córki (studentka)'),
  (5, '', '', 'Piekarnia Kłos & Syn s.c.', '873-31-04-550', 'ul. Mościckiego', '77', '', 'Tarnów', '33-100', 'piekarnia.klos@interia.pl', '', '14 626-11-20', '', 'Odbiór sprzętu tylko rano <do 10:00>'),
  (6, 'Tomasz', 'Nowak', '', '', 'ul. Szkotnik', '5', '', 'Tarnów', '33-100', 'tomek.nowak@gmail.com', '', '', '', 'Nie podał telefonu – kontakt tylko e-mailem'),
  (7, 'Ewelina', 'Duda', 'Salon Fryzjerski Ewelina', '8732987659', 'ul. Nowy Świat', '21', '', 'Tarnów', '33-100', '', '', '793 456 120', '', ''),
  (8, 'Stanisław', 'Kubala', '', '', '', '214', '', 'Zbylitowska Góra', '33-113', '', '', '14 679 22 31', '', 'Emeryt, dzwonić na numer stacjonarny'),
  (9, 'Magdalena', 'Kaczmarek', '', '', 'ul. Słowackiego', '3', '7', 'Tarnów', '', 'm.kaczmarek@o2.pl', '', '+48 512 777 034', '', ''),
  (10, '', '', 'Szkoła Podstawowa nr 12 im. Kornela Makuszyńskiego', '873-101-87-86', 'ul. Tuchowska', '26', '', 'Tarnów', '33-100', 'sekretariat@sp12-tarnow.edu.pl', '', '(14) 688 15 40', '(14) 688 15 41', 'Zlecenia przez sekretariat; faktura: Gmina Miasta Tarnowa & SP12'),
  (11, 'Robert', 'Lis', 'Auto-Serwis Lis', 'PL8733012256', 'ul. Krakowska', '190', '', 'Tarnów', '33-100', 'auto-serwis.lis@wp.pl', '', '+48 605 090 909', '', 'Stały klient – rabat 10%'),
  (12, 'Zofia', 'Pietrzyk', '', '', '', '', '', 'Tarnów', '', '', '', '606 313 414', '', 'Adres do uzupełnienia'),
  (13, 'Łukasz', 'Wiśniewski', '', '', 'ul. Tuchowska', '45', '2', 'Tarnów', '33-100', 'lukasz.wisniewski@o2.pl', '', '', '+48 661-234-789', 'Gracz – konsola i PC'),
  (14, 'Marta', 'Żak', 'Kancelaria Adwokacka adw. Marta Żak', '873 102 23 39', 'ul. Wekslarska', '4', '', 'Tarnów', '33-100', 'kancelaria@zak-adwokat.pl', '', '14 621 03 03', '601 003 003', 'Dane poufne na dyskach – nie kopiować, dyski zwracać klientce!'),
  (15, 'Jerzy', 'Bednarz', '', '', 'ul. Kościuszki', '14', '', 'Tuchów', '33-170', '', '', '+48 14 652 50 20', '', ''),
  (16, 'Barbara', 'Sikora', 'Apteka „Pod Lipami”', 'PL 873-000-11-28', 'ul. Lipowa', '2', '', 'Tarnów', '33-100', 'apteka.podlipami@poczta.fm', '', '14 627 40 40', '', 'Drukarki recept – priorytet'),
  (17, 'Paweł', 'Grabowski', '', 'brak', 'ul. Bema', '30', '15', 'Tarnów', '33-100', '', '', '501 200 300', '', 'Prosi o telefon przed każdą naprawą > 200 zł'),
  (18, 'Agata', 'Krawczyk', '', '', 'ul. Piłsudskiego', '2', '', 'Dąbrowa Tarnowska', '33-200', 'agata.krawczyk@interia.pl', '', '+48 (14) 642 11 09', '+48 694 551 002', ''),
  (19, '', '', 'Pensjonat „Zielony Gaj” Sp. z o.o.', 'PL 993 041 25 52', 'ul. Dworska', '11', '', 'Pleśna', '33-171', 'recepcja@zielonygaj.com.pl', 'ksiegowosc@zielonygaj.com.pl', '14 679 90 00', '', 'Faktura na spółkę'),
  (20, 'Marian', 'Kot', '', '', 'ul. Okrężna', '9', '', 'Tarnów', '33-100', '', '', '', '', 'Brak telefonu, przychodzi osobiście w czwartki'),
  (21, 'Dorota', 'Wróbel', '', '', 'ul. Narutowicza', '6', '22', 'Tarnów', '33-100', 'dorota.wrobel@gmail.com', '', '783-004-117', '', ''),
  (22, 'Marek', 'Pawlik', 'Przedsiębiorstwo Usługowo-Handlowe „MAR-POL” Marek Pawlik', 'NIP 869-165-43-22', 'ul. Głowackiego', '58', '', 'Brzesko', '32-800', 'marpol@marpol-brzesko.pl', '', '(14) 686 20 30', '', 'Płaci gotówką przy odbiorze'),
  (23, 'Kamil', 'Jasiński', '', '', 'ul. Kochanowskiego', '17', '5', 'Tarnów', '33-100', 'kamil.jasinski2001@gmail.com', '', '+48 530-111-222', '', 'Student PWSZ'),
  (24, 'Irena', 'Sowa', '', '', 'Rynek', '9', '', 'Wojnicz', '32-830', '', '', '14 679 01 55', '', 'Teściowa Michała'),
  (25, 'Henryk', 'Bąk', 'Stolarnia „Wiórek” Henryk Bąk', '993 054 12 78', 'ul. Tarnowska', '103', '', 'Ryglice', '33-160', 'stolarnia.wiorek@wp.pl', '', '604 800 315', '', ''),
  (26, 'Justyna', 'Michalska', '', '', 'ul. Mickiewicza', '13', '1', 'Tarnów', '33-100', 'justyna.michalska@icloud.com', '', '+48 509 000 741', '', ''),
  (27, 'Adam', 'Ostrowski', 'Ostrowski IT', '', 'ul. Legionów', '40', '', 'Tarnów', '33-100', 'adam@ostrowski-it.pl', '', '505 505 121', '14 300 20 10', 'Podwykonawca – sieci & monitoring'),
  (28, '', '', 'Gminny Ośrodek Kultury w Skrzyszowie', '993-059-81-20', '', '550', '', 'Skrzyszów', '33-156', 'gok.skrzyszow@interia.pl', '', '14 674 12 21', '', 'Zamówienie publiczne – protokół odbioru'),
  (29, 'Wiesław', 'Gawron', '', '', 'ul. Czerwonych Klonów', '24', '', 'Tarnów', '33-100', '', '', '14-621-88-12', '', ''),
  (30, 'Natalia', 'Zielińska', '', '', 'ul. Chopina', '5', '8', 'Tarnów', '33-100', 'natalia.zielinska@onet.pl', '', '+48 (600) 404 313', '', ''),
  (31, '', '', 'Biuro Podróży „Globtroter” s.c.', 'PL-873-288-55-16', 'ul. Wałowa', '19', '', 'Tarnów', '33-100', 'rezerwacje@globtroter-tarnow.pl', '', '14 622 11 90', '', ''),
  (32, 'Krzysztof', 'Dąbrowski', '', '', 'ul. Starodąbrowska', '66', '', 'Tarnów', NULL, NULL, NULL, '602 117 900', NULL, NULL),
  (33, 'Halina', 'Mróz', '', '', 'ul. Szujskiego', '37', '4', 'Tarnów', '33-100', '', '', '0 14 621-77-19', '', 'Słabo słyszy – mówić głośno'),
  (34, 'Zdzisław', 'Ptak', '', '', 'ul. Spokojna', '', '', 'Żabno', '33-240', '', '', '  ', '510 310 110', 'Nie dzwonić po 20:00; wycena <100 zł – naprawiać bez pytania'),
  (35, '', '', 'Przychodnia Lekarska „Zdrowie” s.c. J. Kozioł, A. Kozioł', '873-27-71-907', 'ul. Szpitalna', '13', '', 'Tarnów', '33-100', 'przychodnia.zdrowie@op.pl', '', '(14) 626 55 00', '', 'Umowa serwisowa'),
  (36, 'Oliwia', 'Czarnecka', '', '', 'ul. Lwowska', '170', '31', 'Tarnów', '33-100', 'oliwia.czarnecka@gmail.com', '', '+48 725 301 442', '', 'Zgoda na SMS: tak');

-- Equipment types; cameras are no longer taken in (hidden).
INSERT INTO typesconf VALUES
  (1, 'Laptop', 1),
  (2, 'Komputer stacjonarny', 1),
  (3, 'Drukarka & urządzenie wielofunkcyjne', 1),
  (4, 'Smartfon', 1),
  (5, 'Tablet', 1),
  (6, 'Monitor', 1),
  (7, 'Konsola do gier', 1),
  (8, 'Aparat cyfrowy', 0);

-- Custom repair fields; sField6 (shelf in the back room) lost its label.
INSERT INTO fieldsconf VALUES
  ('sField1', 'Kolor', 0),
  ('sField2', 'Akcesoria', 1),
  ('sField3', 'Numer seryjny', 1),
  ('sField4', 'Hasło do systemu', 0),
  ('sField5', 'Stan wizualny', 0),
  ('sField6', '', 0),
  ('sField7', 'Nr zgłoszenia gwarancyjnego', 0);

-- Devices taken in; iStoreStatus 6 = handed back to the client. Each belongs to the repair
-- with the same id.
INSERT INTO hardware VALUES
  (1, 'Canon PowerShot SX620 HS', 8, 6),
  (2, 'Lenovo ThinkPad E14', 1, 6),
  (3, 'HP LaserJet Pro M404dn', 3, 6),
  (4, 'Samsung Galaxy S21', 4, 6),
  (5, 'Dell Latitude 5520', 1, 6),
  (6, 'PC składak (Ryzen 5 3600, GTX 1660)', 2, 6),
  (7, 'Acer Aspire 5 A515-56', 1, 6),
  (8, 'Brother DCP-L2512D', 3, 6),
  (9, 'iPhone 11 64 GB', 4, 6),
  (10, 'ASUS VivoBook 15 X515', 1, 6),
  (11, 'Dell OptiPlex 3080 SFF', 2, 6),
  (12, 'HP ProBook 450 G8', 1, 6),
  (13, 'Epson EcoTank L3250', 3, 6),
  (14, 'Xiaomi Redmi Note 10 Pro', 4, 6),
  (15, 'MacBook Air 13 (M1, 2020)', 1, 6),
  (16, 'Lenovo IdeaPad 3 15ITL6', 1, 6),
  (17, 'Samsung Galaxy Tab A7 10.4', 5, 6),
  (18, 'Kyocera ECOSYS M2135dn', 3, 6),
  (19, 'Sony PlayStation 5 (CFI-1116A)', 7, 6),
  (20, 'Dell P2419H', 6, 6),
  (21, 'HP ProDesk 400 G6', 2, 6),
  (22, 'Motorola moto g52', 4, 6),
  (23, 'Lenovo ThinkPad E14 Gen 4', 1, 6),
  (24, 'MSI GF63 Thin 10UC', 1, 6),
  (25, 'Canon PIXMA G3411', 3, 6),
  (26, 'Dell Inspiron 15 3511', 1, 6),
  (27, 'Samsung Galaxy A52s 5G', 4, 6),
  (28, 'iiyama ProLite XU2493HS', 6, 6),
  (29, 'iPad 9 gen. 64 GB', 5, 6),
  (30, 'HP LaserJet Pro M404dn', 3, 6),
  (31, 'Komputer stacjonarny SilentiumPC (Intel i5-10400)', 2, 6),
  (32, 'Lenovo ThinkCentre M70q', 2, 6),
  (33, 'Xiaomi Redmi Note 12', 4, 6),
  (34, 'Acer Nitro 5 AN515-57', 1, 6),
  (35, 'Brother DCP-L2512D', 3, 6),
  (36, 'Samsung Galaxy S21 FE', 4, 6),
  (37, 'HP Pavilion 15-eg0', 1, 6),
  (38, 'LG 27GL850-B', 6, 6),
  (39, 'ASUS VivoBook 15 X1504', 1, 6),
  (40, 'Lenovo ThinkPad E14 Gen 5', 1, 6),
  (41, 'Dell Latitude 5520', 1, 6),
  (42, 'Canon PIXMA G3411', 3, 6),
  (43, 'HP DeskJet 2720e', 3, 0),
  (44, 'HP ProBook 450 G8', 1, 0),
  (45, 'Sony PlayStation 4 Pro (CUH-7216B)', 7, 0),
  (46, 'iPhone 13 128 GB', 4, 0),
  (47, 'Epson EcoTank L3250', 3, 0),
  (48, 'Dell OptiPlex 3000 Micro', 2, 0),
  (49, 'Samsung Galaxy S21', 4, 0),
  (50, 'Lenovo IdeaPad Slim 3 15IAH8', 1, 0),
  (51, 'PC składak (Intel i3-9100F, GT 1030)', 2, 0);

-- Repairs, numbered per year by the shop; iEndDate is the agreed or actual finish, 0 when none
-- was given; iType 1 = warranty repair.
INSERT INTO repairs (iId, sNum, iAddDate, iEndDate, sCost, sDefect, sSolution, sComment, iClientId,
  iSubmitterId, iTechnicanId, iHardwareId, iStatus, iType, sField1, sField2, sField3, sField4, sField5,
  sField6, sField7) VALUES
  (1, '1/2023', 1676279700, 1676557800, '180 zł', 'Obiektyw nie wysuwa się, komunikat „Błąd obiektywu”', 'Wyczyszczono prowadnice obiektywu, wymieniono silniczek zoomu', NULL, 8, 1, 5, 1, 5, 0, 'czarny', 'bez akcesoriów', '412053001234', '', 'rysy na korpusie', NULL, ''),
  (2, '2/2023', 1677753600, 1678194000, '250 zł', 'Nie ładuje baterii, dioda miga na pomarańczowo', 'Wymiana gniazda zasilania DC, test baterii – 87% pojemności', 'Faktura na firmę', 3, 1, 2, 2, 5, 0, 'czarny', 'zasilacz 65 W', 'PF2KX7Q1', 'klient poda telefonicznie', 'bez uszkodzeń', 'A1', ''),
  (3, '3/2023', 1681801500, 1682071200, '320,00 zł', 'Zacina papier przy druku dwustronnym', 'Wymiana rolki pobierającej i modułu duplex', 'Faktura na szkołę – dane w karcie klienta', 10, 1, 5, 3, 5, 0, 'biały', 'kabel USB', 'PHBLL12345', '', 'zabrudzona obudowa', NULL, ''),
  (4, '4/2023', 1683642000, 1683900000, '890 zł', 'Pęknięty wyświetlacz po upadku, dotyk działa częściowo', 'Wymiana wyświetlacza z ramką (Service Pack)', '', 4, 1, 3, 4, 5, 0, 'Phantom Gray', 'etui', 'IMEI 352707110453218', 'wzór: L', 'pęknięta szyba', NULL, ''),
  (5, '5/2023', 1687243800, 1687964400, '1 150 zł', 'Dysk SSD niewidoczny w BIOS, pilne – dane klientki!', 'Odzyskano dane z uszkodzonego SSD, nowy dysk 1 TB NVMe, instalacja Windows 11 Pro', 'Dane oddane na zaszyfrowanym pendrive', 14, 1, 2, 5, 5, 0, 'grafitowy', 'zasilacz, torba', '5CG1234XYZ', 'Kancelaria#2023', 'bez uszkodzeń', 'sejf', ''),
  (6, '6/2023', 1689075000, 1689253200, '150 zł', 'Komputer restartuje się w grach, temp. CPU > 95°C', 'Czyszczenie, wymiana pasty termoprzewodzącej, nowy wentylator 120 mm', '', 13, 1, 5, 6, 5, 0, 'czarny', 'bez akcesoriów', '', 'brak', 'kurz w środku', 'B2', ''),
  (7, '7/2023', 1692691200, 1692864000, '50 zł', 'Zalanie klawiatury kawą, nie włącza się', 'Klient zrezygnował po wycenie (wymiana płyty głównej ok. 900 zł)', 'Pobrano opłatę za diagnozę', 17, 1, 2, 7, 4, 0, 'srebrny', 'zasilacz', 'NXA1BEP00312345', '1234', 'ślady zalania', NULL, ''),
  (8, '', 1693898400, 1693994400, '210 zł', 'Drukuje z szarym pasem na całej stronie', 'Wymiana bębna DR-2401', 'Wpis bez numeru – przyjęte w czasie awarii programu', 5, 1, 5, 8, 5, 0, 'czarny', '', 'E78070K1N123456', '', '', NULL, ''),
  (9, '8/2023', 1697461800, 1697547600, '260 zł', 'Szybko rozładowuje się bateria (kondycja 71%)', 'Wymiana baterii', NULL, 9, 1, 3, 9, 5, 0, 'fioletowy', 'bez akcesoriów', 'IMEI 356566107788995', '', 'bez uszkodzeń', NULL, ''),
  (10, '9/2023', 1701171900, 1702634400, '0', 'Gwarancja – nie działa touchpad', 'Wysłano do serwisu producenta, wymieniono touchpad', 'Karta gwarancyjna i paragon w teczce', 1, 1, 5, 10, 5, 1, 'srebrny', 'zasilacz', 'M8N0CV06K512345', '', 'bez uszkodzeń', NULL, 'RMA PL231128-0412'),
  (11, '10/2023', 1702366500, 1702474200, '190 zł', 'Nie uruchamia się, 3 krótkie sygnały dźwiękowe', 'Wymiana modułu RAM 8 GB DDR4', '', 11, 1, 2, 11, 5, 0, 'czarny', 'kabel zasilający', '8QJ7PH3', '', '', 'C1', ''),
  (12, '1/2024', 1704792300, 1705665600, '640 zł', 'Zalany lemoniadą, nie włącza się', 'Czyszczenie płyty w myjce ultradźwiękowej, wymiana klawiatury', '', 3, 4, 2, 12, 5, 0, 'srebrny', 'zasilacz', '5CD1342ABC', 'Bilans2024', 'lepka klawiatura', 'A2', ''),
  (13, '2/2024', 1707224700, 1707390000, '149,99', 'Komunikat „Poduszki tuszu wymagają serwisu”', 'Wymiana poduszek absorbujących, reset licznika', NULL, 2, 4, 5, 13, 5, 0, 'czarny', 'bez akcesoriów', 'X8HK012345', '', '', NULL, ''),
  (14, '3/2024', 1709028900, 1709132400, '120 zł', 'Nie ładuje, luźne gniazdo USB-C', 'Wymiana płytki ładowania', '', 23, 4, 3, 14, 5, 0, 'Onyx Gray', 'etui', 'IMEI 862345056781234', '0000', 'rysy na ekranie', NULL, ''),
  (15, '4/2024', 1710837600, 1711011600, '', 'Ekran z pionowymi pasami po przygnieceniu', 'Klientka nie zaakceptowała wyceny matrycy (1 800 zł)', 'Oddano bez naprawy, diagnoza gratis', 26, 4, 2, 15, 4, 0, 'gwiezdna szarość', 'zasilacz USB-C', 'FVFDK1ABQ6L4', '', 'wgniecenie na klapie', NULL, ''),
  (16, '5/2024', 1713175200, 1713445200, '399 zł', 'Bardzo wolno działa, wyskakujące reklamy w przeglądarce', 'Usunięto złośliwe oprogramowanie, wymiana HDD na SSD 512 GB, kopia danych', '', 30, 4, 5, 16, 5, 0, 'niebieski', 'zasilacz', 'PF3AB7CD', 'natalia1', 'bez uszkodzeń', NULL, ''),
  (17, '6/2024', 1715071800, 1715335200, '280 zł', 'Pęknięta szybka dotyku', 'Wymiana digitizera', NULL, 24, 4, 3, 17, 5, 0, 'srebrny', 'etui z klawiaturą', 'R9YN70ABCDE', '', 'pęknięta szyba', NULL, ''),
  (18, '7/2024', 1717396200, 1718359200, '0 zł', 'Gwarancja: skanuje z czarną linią wzdłuż strony', 'Wymiana modułu skanera w ramach gwarancji', '', 35, 4, 2, 18, 5, 1, 'biały', '', 'VCF9Z12345', '', '', NULL, 'KYO-2024-06-0098'),
  (19, '8/2024', 1721655300, 1721995200, '350 zł', 'Brak obrazu – uszkodzone gniazdo HDMI', 'Wymiana portu HDMI i układu retimera', '', 13, 4, 3, 19, 5, 0, 'biały', 'pad & kabel zasilający', 'F31234567890', '', 'bez uszkodzeń', NULL, ''),
  (20, '9/2024', 1724656200, 1724929200, '160 zł', 'Monitor gaśnie po kilku minutach pracy', 'Wymiana kondensatorów w zasilaczu', '', 31, 4, 2, 20, 5, 0, 'czarny', 'kabel HDMI', 'CN0D2M5H', '', '', NULL, ''),
  (21, '10/2024', 1725967200, 1726066800, '130 zł', 'Brak połączenia z siecią po burzy', 'Wymiana karty sieciowej (PCIe), zalecono listwę przeciwprzepięciową', NULL, 22, 4, 3, 21, 5, 0, 'czarny', 'bez akcesoriów', 'CZC0123XYZ', 'marpol', '', NULL, ''),
  (22, '11/2024', 1727859600, 1728032400, '0', 'Telefon się nie włącza', 'Naprawa nieopłacalna – uszkodzony procesor; zwrot bez naprawy', '', 20, 4, 3, 22, 4, 0, 'biały', '', 'IMEI 359876543210987', '', 'bez uszkodzeń', NULL, ''),
  (23, '12/2024', 1730194200, 1730386800, '290 zł', 'Klawisze „E” i „R” nie działają', 'Wymiana klawiatury', 'Rabat 10% naliczony', 11, 4, 2, 23, 5, 0, 'czarny', 'zasilacz', 'PF4LM9ZT', '', 'bez uszkodzeń', NULL, ''),
  (24, '13/2024', 1731944400, 1732111200, '180 zł', 'Przegrzewa się, wentylator bardzo głośny', 'Czyszczenie układu chłodzenia, nowa pasta i pady termiczne', '', 32, 4, 3, 24, 5, 0, 'czarny', 'zasilacz', 'K2011N0012345', '', 'otarcia na spodzie', NULL, ''),
  (25, '14/2024', 1733732100, 1733828400, '140 zł', 'Nie pobiera papieru, błąd 1000', 'Wymiana rolek podajnika', NULL, 16, 4, 2, 25, 5, 0, 'czarny', '', 'KMDK12345', '', '', NULL, ''),
  (26, '1/2025', 1736845500, 1737716400, '', 'Gwarancja sklepu – nie działa Wi-Fi', 'Wymiana karty Wi-Fi (Intel AX201)', 'Karta gwarancyjna nr 0113/2024', 29, 4, 2, 26, 5, 1, 'czarny', 'zasilacz', '6HJK3L3', '', 'bez uszkodzeń', NULL, 'GW/0113/2024'),
  (27, '2/2025', 1738668600, 1738940400, '220 zł', 'Telefon wpadł do wanny, nie działa głośnik', 'Czyszczenie po zalaniu, wymiana głośnika', 'Bez gwarancji na elementy zalane', 36, 4, 3, 27, 5, 0, 'miętowy', 'bez akcesoriów', 'IMEI 351234567890123', '2580', 'ślady korozji', NULL, ''),
  (28, '3/2025', 1741679100, 1741950000, '190 zł', 'Ekran miga, po chwili gaśnie', 'Wymiana płyty zasilającej', '', 25, 4, 2, 28, 5, 0, 'czarny', 'kabel zasilający', '1188305A01234', '', 'zakurzony', NULL, ''),
  (29, '4/2025', 1743509700, 1745316000, '690 zł', 'Nie reaguje na dotyk w dolnej części ekranu', 'Wysłano do serwisu zewnętrznego – wymiana wyświetlacza', NULL, 18, 4, 3, 29, 5, 0, 'srebrny', 'etui', 'DMPH1234Q1GC', '', 'bez uszkodzeń', NULL, ''),
  (30, '5/2025', 1746516600, 1746532800, '50 zł', 'Komunikat „Wymień toner” zaraz po wymianie tonera', 'Chip zamiennika niezgodny z firmware – zalecono oryginalny toner', '', 10, 4, 2, 30, 5, 0, 'biały', 'toner zamiennik', 'PHBLM67890', '', '', NULL, ''),
  (31, '6/2025', 1750152000, 1750251600, '120 zł', 'Windows nie startuje – „INACCESSIBLE BOOT DEVICE”', 'Naprawa rozruchu, aktualizacja sterowników kontrolera', '', 27, 4, 3, 31, 5, 0, 'czarny', '', '', '', '', 'B1', ''),
  (32, '7/2025', 1751961600, 1752242400, '350 zł', 'Nowy komputer: przenieść dane ze starego stanowiska', 'Migracja danych i poczty, konfiguracja drukarki sieciowej', 'Stary dysk zwrócono klientce', 14, 4, 2, 32, 5, 0, 'czarny', 'zasilacz, stary dysk', 'MJ0ABCDE', 'Kancelaria#2025', 'nowy', 'sejf', ''),
  (33, '8/2025', 1755603900, 1755774000, '170 zł', 'Zbita tylna szybka & szkiełko aparatu', 'Wymiana tylnej klapki i szkiełka aparatu', NULL, 21, 4, 3, 33, 5, 0, 'niebieski', 'etui', 'IMEI 867530012345678', '', 'pęknięty tył', NULL, ''),
  (34, '9/2025', 1757422800, 1757671200, '210 zł', 'Brak obrazu na matrycy, na zewnętrznym monitorze działa', 'Wymiana taśmy matrycy', '', 23, 4, 2, 34, 5, 0, 'czarny', 'zasilacz', 'NHQELEP00998877', '', 'bez uszkodzeń', NULL, ''),
  (35, '10/2025', 1759819200, 1759996800, '260 zł', 'Papier zacina się w utrwalaczu', 'Wymiana folii utrwalacza', '', 5, 4, 3, 35, 5, 0, 'czarny', '', 'E78070K1N654321', '', '', NULL, ''),
  (36, '11/2025', 1761649800, 1762513200, '0', 'Gwarancja: restartuje się samoczynnie', 'Gwarancja odrzucona – ślady zalania; zwrot bez naprawy', 'Klientka poinformowana 06.11', 33, 4, 3, 36, 4, 1, 'grafitowy', 'pudełko, ładowarka', 'IMEI 350998877665544', '', 'bez uszkodzeń', NULL, 'Samsung 4123887765'),
  (37, '12/2025', 1763458500, 1763989200, '330 zł', 'Zawiasy wyrwane z obudowy', 'Wymiana zawiasów i naprawa mocowań w obudowie', NULL, 34, 4, 2, 37, 5, 0, 'srebrny', 'zasilacz', '5CD12345QR', '', 'pęknięta ramka', NULL, ''),
  (38, '13/2025', 1765277400, 1765537200, '420 zł', 'Podświetlenie gaśnie po 10 minutach', 'Wymiana listew LED podświetlenia', '', 13, 4, 3, 38, 5, 0, 'czarny', 'kabel DisplayPort', '012NTAB12345', '', 'bez uszkodzeń', NULL, ''),
  (39, '14/2025', 1766390400, 1766491200, '200 zł', 'Instalacja systemu i programów (Office)', 'Windows 11 Home, Office 2021, przeniesienie zdjęć z telefonu', '', 12, 0, 2, 39, 5, 0, 'niebieski', 'zasilacz', 'R4N0CV09A123456', '', 'bez uszkodzeń', NULL, ''),
  (40, '1/2026', 1770109800, 1770289200, '300 zł', 'Nie włącza się po aktualizacji BIOS', 'Przeprogramowanie pamięci BIOS programatorem', '', 3, 4, 2, 40, 5, 0, 'czarny', 'zasilacz', 'PF5NQ2WX', 'Bilans2026', 'bez uszkodzeń', 'A1', ''),
  (41, '2/2026', 1776165900, 1776333600, '380 zł', 'Rozładowuje się w 30 minut', 'Wymiana baterii (oryginał, 54 Wh)', NULL, 19, 4, 3, 41, 5, 0, 'grafitowy', 'zasilacz', '5CG5678ABC', 'recepcja', 'rysy na klapie', NULL, ''),
  (42, '3/2026', 1783409700, 1783515600, '120 zł', 'Nie drukuje koloru czerwonego', 'Płukanie głowicy, czyszczenie dysz', '', 28, 4, 2, 42, 5, 0, 'czarny', '', 'KMDK67890', '', '', NULL, ''),
  (43, '4/2026', 1789480800, 1789639200, '80 zł', 'Nie łączy się z Wi-Fi', 'Reset ustawień sieci, konfiguracja aplikacji HP Smart', 'Klient nie odbiera telefonu – wysłano e-mail 3x', 6, 4, 3, 43, 5, 0, 'biały', 'kabel zasilający', 'CN12A3B4C5', '', '', 'C3', ''),
  (44, '5/2026', 1795516200, 1797678000, '690 zł', 'Pęknięta matryca po upadku z biurka', 'Zamówiono matrycę 15,6'''' FHD IPS', 'Rabat 10%; klient akceptuje czas oczekiwania', 11, 4, 2, 44, 3, 0, 'srebrny', 'zasilacz, mysz', '5CD2456DEF', '', 'pęknięta matryca', 'A3', ''),
  (45, '6/2026', 1796044800, 0, '', 'Błąd CE-34335-8, konsola nie widzi dysku', 'Wycena: wymiana dysku 1 TB – 390 zł, czekamy na akceptację', NULL, 29, 4, 3, 45, 6, 0, 'czarny', 'pad', 'MB123456789', '', 'zarysowana obudowa', 'B3', ''),
  (46, '7/2026', 1796118300, 1798628400, 'do 600 zł', 'Face ID nie działa po wymianie ekranu w innym serwisie', '', 'Wysłano do serwisu partnerskiego 02.12', 36, 4, 3, 46, 9, 0, 'północ', 'bez akcesoriów', 'IMEI 353011223344556', '2580', 'bez uszkodzeń', NULL, ''),
  (47, '8/2026', 1796642100, 1797505200, 'ok. 150 zł', 'Nie drukuje czarnego, kolory w porządku', '', '', 7, 4, 2, 47, 2, 0, 'czarny', '', 'X8HK067890', '', '', 'C2', ''),
  (48, '9/2026', 1796889300, 0, '', 'Gwarancja: nie uruchamia się, dioda zasilania miga na bursztynowo', '', 'Zgłoszenie u producenta w toku', 35, 4, 3, 48, 1, 1, 'czarny', 'zasilacz', '4XKQ8T3', '', 'nowy', 'C1', 'DELL SR 1187654321'),
  (49, '10/2026', 1796999400, 1797591600, '260 zł', 'Bateria puchnie, klapka odstaje', 'Zamówiono baterię EB-BG991ABY', 'Nie ładować do czasu wymiany!', 4, 4, 3, 49, 3, 0, 'Phantom White', 'bez akcesoriów', 'IMEI 352707119988776', 'wzór: Z', 'odstająca klapka', 'B1', ''),
  (50, '11/2026', 1797236400, 0, '', 'Głośny wentylator, laptop mocno się grzeje', '', '', 2, 4, 0, 50, 0, 0, 'szary', 'zasilacz', 'PW0ABC12', 'Ania82', 'bez uszkodzeń', 'A4', ''),
  (51, '12/2026', 1797350700, 0, 'wycena do 200 zł', 'Komputer sam się wyłącza po kilku minutach', '', 'Przyniósł syn klienta', 20, 0, 0, 51, 0, 0, 'czarny', 'kabel zasilający', '', 'brak hasła', '', NULL, '');
