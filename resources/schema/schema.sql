-- The tables and indexes of qvdata.kdb. The delivered database, the search
-- benchmark and every test fixture are made from this file.
CREATE TABLE ygsj (ID INTEGER PRIMARY KEY, MM TEXT);
CREATE TABLE xt (ID INTEGER PRIMARY KEY, BH TEXT, MC TEXT, XX1 TEXT, BB TEXT, Build TEXT, RQ TEXT, bulid TEXT);
CREATE TABLE klb (ID INTEGER PRIMARY KEY, MC TEXT, KMC TEXT, XT TEXT, PX INTEGER);
CREATE TABLE dylm (ID INTEGER PRIMARY KEY, KID TEXT, LM TEXT, MC TEXT, SZMC TEXT, XS TEXT, LPZ TEXT, LK TEXT, PX INTEGER, DYXS TEXT);
CREATE TABLE qvsj (ID INTEGER PRIMARY KEY, KID TEXT, SC TEXT, XH TEXT, PP TEXT, LB TEXT, YJ TEXT, WJM TEXT, BZ TEXT, JX TEXT, GZXX TEXT, GZFX TEXT, WXFF TEXT, GN TEXT, FZ TEXT, DHXH TEXT, SYJX TEXT, JRFF TEXT, TCFF TEXT, ZXP TEXT, KGDY TEXT, CCQ TEXT, CS TEXT);
CREATE INDEX qvsj_kid ON qvsj (KID);
CREATE TABLE qvsj_yh (ID INTEGER PRIMARY KEY, KID TEXT, SC TEXT, XH TEXT, PP TEXT, LB TEXT, YJ TEXT, WJM TEXT, BZ TEXT, JX TEXT, GZXX TEXT, GZFX TEXT, WXFF TEXT, GN TEXT, FZ TEXT, DHXH TEXT, SYJX TEXT, JRFF TEXT, TCFF TEXT, ZXP TEXT, KGDY TEXT, CCQ TEXT, CS TEXT);
CREATE INDEX qvsj_yh_kid ON qvsj_yh (KID);
CREATE TABLE dqxh (ID INTEGER PRIMARY KEY, LBBM TEXT, MC TEXT, SPYM TEXT, BZ TEXT, PX INTEGER, SC TEXT, PP TEXT, LB TEXT);
CREATE INDEX dqxh_lbbm ON dqxh (LBBM);
CREATE INDEX dylm_kid ON dylm (KID);
-- Planner statistics, the same in every file whatever it holds: a record
-- table is taken to be large with about ten libraries, so a library's list is
-- read through the KID index in ID order (no sort before the page's LIMIT).
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('qvsj', 'qvsj_kid', '1000000 100000');
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('qvsj_yh', 'qvsj_yh_kid', '1000000 100000');
